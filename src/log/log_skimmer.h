// Reads calls for the counting pass: only what decides whether a call is
// shown and where it stands in time (the header, the level, the logoff line),
// passing over every other line unread.
//
// It must keep equal to the LogParser in everything it reads: the caller's
// name, kind of call, date, logon time, level and logoff time, whether a call
// is found, and where in the log each call ends. The lines it passes over are
// those that hold none of the texts that could change them; any line that
// might, it reads whole and classifies as the parser does.
#pragma once

#include "common/caller_record.h"
#include "common/line_reader.h"
#include "log/anchor_search.h"
#include "log/call_reader.h"
#include "log/line_classifier.h"

namespace mdr {

class LogSkimmer : public CallReader {
 public:
  // Without `readLevels` the level stays unread: no call's level can matter
  // when every level is shown.
  explicit LogSkimmer(bool readLevels);

  // Reads the next call of `log` into `record`, as LogParser::readCall would
  // for the fields above; the others are left as they are after a reset.
  bool readCall(LineReader& log, CallerRecord& record) const override;

 private:
  // The next line piece that may hold one of the texts `anchors` stands for;
  // every piece before it holds none. False at the end of the log.
  bool nextCandidate(LineReader& log, const AnchorSearch& anchors, std::string_view& line) const;

  bool readLevels_;
  LineClassifier classifier_;
  AnchorSearch headerAnchors_;
  AnchorSearch bodyAnchors_;
};

}  // namespace mdr
