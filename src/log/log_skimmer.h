// Reads calls for the counting pass: only what decides whether a call is
// shown and where it stands in time (the header, the level, the logoff line),
// passing over every other line unread.
//
// It must keep equal to the LogParser in everything it reads: the caller's
// name, kind of call, date, logon time, level and logoff time, whether a call
// is found, and where in the log each call ends. So it stops at every line
// that may hold a text the count reads (kBodyTexts, kHeaderTexts: those with
// an anchor), reads that line whole and classifies it as the parser does; a
// line it passes over holds none of them. LogSkimmer's tests and the log fuzz
// target compare the two.
#pragma once

#include <vector>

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

  // What it searches a call's body for: one anchor for each text the count
  // reads, once for the texts that share it.
  static std::vector<AnchorSearch::Anchor> bodyAnchors(bool readLevels);

 private:
  // The next line piece that may hold one of the texts `anchors` stands for;
  // every piece before it holds none. False at the end of the log.
  bool nextCandidate(LineReader& log, const AnchorSearch& anchors, std::string_view& line) const;

  bool readLevels_;
  const LineClassifier& classifier_ = LineClassifier::shared();
  AnchorSearch headerAnchors_;
  AnchorSearch bodyAnchors_;
};

}  // namespace mdr
