// Reads the board's logs as mdr does, with mdr's parser and merge, and
// follows each call through its log: the line of its header, how it ended,
// where it re-entered, and every line that mdr reads otherwise than the
// SysOp may think. With threads the logs are read ahead of the merge as mdr
// reads them, a large one in chunks by several threads at once; each call,
// and all that is found in it, comes out exactly as it would from reading the
// logs one after another.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "check/finding.h"
#include "common/caller_record.h"
#include "common/concurrency.h"
#include "common/date.h"
#include "common/file_system.h"
#include "common/settings.h"
#include "config/text_stores.h"
#include "log/node_merge.h"

namespace mdr {

// Where a call stands in its log: its first header, and enough to read it again.
struct CallPlace {
  uint64_t headerLine = 0;
  uint64_t start = 0;     // where the search for its header began
  CarriedFields carried;  // what it took over from the call before it
};

// A call that mdr shows, as it was read, and where it stands.
struct ShownCall {
  CallerRecord call;
  CallPlace place;
};

class LogCheck {
 public:
  // `day` is the day taken as today. Without `countCustomHits` the calls are
  // read without the $CUSTOM search texts, which is quicker where their
  // counts are not shown. With more than one thread, the logs are read ahead
  // of the merge, each in chunks by several threads at once.
  LogCheck(const Settings& settings, const TextStores& stores, Date day, bool countCustomHits,
           Concurrency concurrency);
  ~LogCheck();
  LogCheck(const LogCheck&) = delete;
  LogCheck& operator=(const LogCheck&) = delete;

  // Opens the logs of settings.logPaths as mdr does; returns how many opened.
  size_t open(FileSystem& files);
  // Why the log of `node` (from 0) did not open, or 0.
  int openError(size_t node) const { return merge_.openError(node); }

  // The next call in mdr's order, or nullptr after the last.
  const CallerRecord* nextCall(CallPlace& place);

  // After the last call: what was found in the logs.
  void reportTo(Findings& findings);

  // Reads `calls` again, each from its place, with the $CUSTOM search texts,
  // and takes the counts they give: for calls read without them. Each log is
  // read only up to where the first reading ended.
  void countCustomHits(std::vector<ShownCall>& calls, FileSystem& files) const;

 private:
  struct CallFindings;
  class CallWatch;
  class NodeWatch;
  class Reader;

  const Settings& settings_;
  const TextStores& stores_;
  const Concurrency concurrency_;
  std::vector<std::unique_ptr<NodeWatch>> nodes_;
  std::unique_ptr<Reader> reader_;
  // Last, so that the threads reading the logs ahead stop before their reader goes.
  NodeMerge merge_;
  bool reading_ = false;  // the first call was asked for
  bool ended_ = false;    // the last call was taken
  size_t opened_ = 0;     // logs that opened
};

}  // namespace mdr
