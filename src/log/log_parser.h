// Reads one node's log forward and fills a CallerRecord with its next call:
// the header line (date, time, name, connect rate), then the body lines until
// one ends the call.
//
// The counting pass reads with the LogSkimmer instead, which must find the
// same calls, end each at the same place and take the same name, kind of
// call, date, logon time, level and logoff time. Both tell lines apart with
// the LineClassifier, and a change here to what a body line does to those
// fields needs the same in the skimmer and in its column of kBodyTexts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/caller_record.h"
#include "common/line_reader.h"
#include "log/call_reader.h"
#include "log/line_classifier.h"
#include "log/log_observer.h"
#include "log/outcome_rating.h"
#include "log/pattern_set.h"

namespace mdr {

struct ParserOptions {
  bool ignoreQwk = false;
  std::string rating;  // a permutation of A..M
  // The $CUSTOM search texts by letter; none when the configuration has no $CUSTOM block.
  std::optional<std::array<std::optional<std::string>, 26>> customSearches;
};

class LogParser : public CallReader {
 public:
  // With an observer, it tells it every line it reads and what it made of it.
  explicit LogParser(ParserOptions options, LogObserver* observer = nullptr);

  // Reads the next call of `log` into `record`. False when the log has no further call.
  bool readCall(LineReader& log, CallerRecord& record) const override {
    return readCall(log, record, observer_);
  }
  // The same, telling `observer` (if any) instead of the parser's own: for
  // several threads reading with one parser, each telling its own observer.
  bool readCall(LineReader& log, CallerRecord& record, LogObserver* observer) const;

 private:
  enum class BodyEnd {
    kLoggedOff,  // a line that ends a call
    kReEntered,  // the call goes on after the next header
    kCutShort,   // the next call's header, which the reader gives again
    kLogEnded,
  };

  BodyEnd readCallBody(LineReader& log, CallerRecord& record, LogObserver* observer) const;
  bool takeFileName(std::string_view line, size_t position, FieldText<13>& destination,
                    CallerRecord& record) const;
  void countCustomHits(std::string_view line, CallerRecord& record) const;

  bool ignoreQwk_;
  OutcomeRating rating_;
  const LineClassifier& classifier_ = LineClassifier::shared();
  // The letters with a search text, in letter order, and their texts.
  std::vector<uint8_t> customLetters_;
  std::optional<PatternSet> customTexts_;
  LogObserver* observer_;
};

// 1..12 for the months' names, exactly as written ("Jan" to "Dec"); 0 for
// anything else.
unsigned monthNumber(std::string_view name);

// Whether the line starts as nearly every log line does, "DD-Mon-YY HH:MM"
// and a byte that is not a digit. For such a line the formatted scans below
// read exactly these digits, so they can be taken as they stand.
bool hasStandardStart(std::string_view line);

// Reads "hour:minute" from the line's second word, as a formatted scan of
// "%*s %u:%u" would; each number that is not there leaves its field unchanged.
void scanTimeWord(std::string_view line, uint16_t& hour, uint16_t& minute);

// Reads the date at the start of a header, as a scan of "%u-%3s-%u" would.
void scanHeaderDate(std::string_view line, CallerRecord& record);

// The same two scans without their shortcut for the usual "DD-Mon-YY HH:MM"
// start, for tests that check the shortcut gives the same.
void scanTimeWordInFull(std::string_view line, uint16_t& hour, uint16_t& minute);
void scanHeaderDateInFull(std::string_view line, CallerRecord& record);

// Takes what a call header holds: the kind of call, the connect rate, the
// date, the logon time and the caller's name.
void takeHeader(std::string_view line, const HeaderMark& mark, CallerRecord& record);

// The security level a "level =" line gives at `position`, if it gives one.
void takeLevel(std::string_view line, size_t position, CallerRecord& record);

// The texts that the caller's name, alias and file names are taken from, as
// the log holds them: before their control bytes are replaced and before
// they are cut to their fields.
// The name of a header whose marker `mark` found, less the blanks before it.
std::string_view headerName(std::string_view line, const HeaderMark& mark);
// The alias of an "Alias :" line whose text begins at `position`.
std::string_view aliasText(std::string_view line, size_t position);
// The file name of a transfer line whose "Download-" or "Upload-" begins at
// `position`; none for a mail packet that IGNOREQWK leaves out.
std::optional<std::string_view> transferFileName(std::string_view line, size_t position,
                                                 bool ignoreQwk);

}  // namespace mdr
