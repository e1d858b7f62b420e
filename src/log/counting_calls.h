// The calls of a counting pass in the merge's order: whether each is shown,
// and where the merge stands after it, so that the output pass can start
// there. They come from the merge itself, or are read in threads
// (threaded_counting.h); both give the same.
#pragma once

#include <functional>

#include "common/caller_record.h"
#include "log/node_merge.h"

namespace mdr {

// Whether a call is shown. Called from several threads at once.
using CallTest = std::function<bool(const CallerRecord&)>;

class CountingCalls {
 public:
  virtual ~CountingCalls() = default;
  // Moves on to the next call: false when none is left; `shown` tells whether
  // the filter passes it.
  virtual bool next(bool& shown) = 0;
  // Where the merge stands just after that call.
  virtual MergeCheckpoint checkpoint() const = 0;
};

// The calls as the merge delivers them, filtered in the thread that takes them.
class MergedCounting : public CountingCalls {
 public:
  MergedCounting(NodeMerge& merge, CallTest filter) : merge_(merge), filter_(std::move(filter)) {}

  bool next(bool& shown) override {
    const CallerRecord* call = merge_.nextCall();
    if (call == nullptr) return false;
    shown = filter_(*call);
    return true;
  }
  MergeCheckpoint checkpoint() const override { return merge_.checkpoint(); }

 private:
  NodeMerge& merge_;
  CallTest filter_;
};

}  // namespace mdr
