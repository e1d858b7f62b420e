// Anything that reads a log call by call into a node's slot.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "common/caller_record.h"
#include "common/line_reader.h"

namespace mdr {

struct LoggedCall;

// What a reader notes of a call beyond a few figures (LoggedCall::marks), for
// the few calls that need more. Never changed once made, so that copies of a
// call share it.
class CallNotes {
 public:
  virtual ~CallNotes() = default;
};

class CallReader {
 public:
  virtual ~CallReader() = default;
  // Reads the next call of `log` into `record`. False when the log has no further call.
  virtual bool readCall(LineReader& log, CallerRecord& record) const = 0;
  // The same into `call.record`, for a reader that also notes something of
  // its own in `call.marks` and `call.notes`; a read that finds no further call may note
  // something too (what it read on the way to the end).
  virtual bool readLoggedCall(LineReader& log, LoggedCall& call) const;
};

// Where a reader of a log stands between two calls: the next call is read
// from `position`, over a record that carries `carried`. The calls a reader
// reads depend on nothing else, so two readers that stand alike read the
// same calls from there on, whatever each read before.
struct CallBoundary {
  uint64_t position = 0;
  CarriedFields carried;
  friend bool operator==(const CallBoundary&, const CallBoundary&) = default;
};

// A call with where it stands in its log, so that it can be read again from there.
struct LoggedCall {
  CallerRecord record;
  uint64_t start = 0;     // where the call begins in its log
  uint64_t end = 0;       // where the call after it would begin
  CarriedFields carried;  // what the call took over from the one before it
  // What the reader noted of the call, made in whichever thread read it and
  // used in the one that takes it, its meaning the reader's own: a few
  // figures in the call itself, so that noting costs no allocation, and
  // anything more behind `notes`.
  std::array<uint64_t, 5> marks{};
  std::shared_ptr<const CallNotes> notes;

  LoggedCall() = default;
  // Before a log's next call is read: the record it is read over.
  explicit LoggedCall(const CallerRecord& before) : record(before) {}

  CallBoundary before() const { return {start, carried}; }
  CallBoundary after() const { return {end, CarriedFields::of(record)}; }

  // Reads the call that follows this one in `log` over it. False when the
  // log has no further call.
  bool readNext(const CallReader& reader, LineReader& log) {
    start = log.position();
    carried = CarriedFields::of(record);
    marks = {};
    notes.reset();
    if (!reader.readLoggedCall(log, *this)) return false;
    end = log.position();
    return true;
  }
};

inline bool CallReader::readLoggedCall(LineReader& log, LoggedCall& call) const {
  return readCall(log, call.record);
}

}  // namespace mdr
