// Where the output pass can start instead of at the top of the logs. The
// counting pass offers the merge's state at each qualifying call; a bounded
// number are kept, spread ever more thinly as the count grows, so that the
// output pass can start at or shortly before the first call it shows.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "log/node_merge.h"

namespace mdr {

class ResumePoints {
 public:
  static constexpr size_t kMaxKept = 64;

  // Whether the `number`th qualifying call (from 1) would be kept.
  bool wants(uint32_t number) const { return (number - 1) % stride_ == 0; }
  void keep(uint32_t number, MergeCheckpoint checkpoint);

  struct Point {
    uint32_t number;
    MergeCheckpoint checkpoint;
  };
  // The last kept point at or before the `number`th qualifying call.
  const Point* atOrBefore(uint32_t number) const;

 private:
  std::vector<Point> points_;
  uint32_t stride_ = 1;
};

}  // namespace mdr
