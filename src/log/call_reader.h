// Anything that reads a log call by call into a node's slot.
#pragma once

#include "common/caller_record.h"
#include "common/line_reader.h"

namespace mdr {

class CallReader {
 public:
  virtual ~CallReader() = default;
  // Reads the next call of `log` into `record`. False when the log has no further call.
  virtual bool readCall(LineReader& log, CallerRecord& record) const = 0;
};

}  // namespace mdr
