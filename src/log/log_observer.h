// What a program that explains a board's logs learns while the parser reads
// them: every line piece as it is read, each header as it is taken, and what
// each line of a call's body was taken for. mdr reads without one, and the
// parser then pays a test of a pointer a line.
#pragma once

#include <string_view>

#include "common/caller_record.h"
#include "common/line_reader.h"
#include "log/line_classifier.h"

namespace mdr {

class LogObserver {
 public:
  virtual ~LogObserver() = default;

  // A piece read while the parser looks for the next call's header, before it
  // is tested. A header met inside a call's body is taken back and so comes
  // here a second time, from the same place in the log.
  virtual void pieceRead(const LineReader& log, std::string_view line) = 0;
  // The piece last read is a call's header; `record` holds what it gave.
  virtual void headerTaken(std::string_view line, const HeaderMark& mark,
                           const CallerRecord& record) = 0;
  // A piece of a call's body and the first body test it passed (kNone when
  // it passed none), before the parser acts on it.
  virtual void bodyPieceRead(const LineReader& log, std::string_view line,
                             const Classified& found) = 0;
};

}  // namespace mdr
