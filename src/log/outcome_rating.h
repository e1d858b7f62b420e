// How a call went is one letter A..M; the RATING setting orders them, and a
// letter offered later in a call replaces the current one only when it stands
// further right in that order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/caller_record.h"

namespace mdr {

class OutcomeRating {
 public:
  // `rating` holds the letters A..M, weakest first.
  explicit OutcomeRating(std::string_view rating);

  void rankOutcome(CallerRecord& record, char letter) const {
    if (rankOf(letter) > rankOf(record.outcome)) record.outcome = letter;
  }

 private:
  int rankOf(char letter) const {
    unsigned index = static_cast<unsigned>(letter - 'A');
    return index < ranks_.size() ? ranks_[index] : -1;
  }
  std::array<int8_t, 13> ranks_;
};

}  // namespace mdr
