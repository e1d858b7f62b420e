// One thing mdrcheck tells the SysOp about their board: how bad it is, what
// kind of thing it is, and where, as a compiler names a place in a source file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mdr {

enum class Severity : uint8_t {
  kError,    // mdr would stop on it
  kWarning,  // almost certainly not what the SysOp meant
  kNote,
};

enum class FindingCode : uint8_t {
  kMdrError,
  kLogNotOpened,
  kNoLog,
  kLognameIgnored,
  kDateNotRead,
  kNameOffset,
  kNoLogoff,
  kOutOfOrder,
  kValueCut,
  kTableTooWide,
  kInvisibleColour,
  kReEntered,
  kLongLine,
  kControlBytes,
  kCallDateOff,
  kTitlePartEmpty,
  kTitleNotShown,
};

std::string_view severityName(Severity severity);
// The name a report gives the code, such as "no-logoff".
std::string_view codeName(FindingCode code);

struct Finding {
  Severity severity = Severity::kNote;
  FindingCode code = FindingCode::kMdrError;
  std::optional<std::string> path;  // the file it is about
  std::optional<uint64_t> line;     // its line there, from 1, as an editor counts them
  // Code page 437 text, as the bulletin holds it, with every control byte
  // spelled out, so that it is safe on any terminal.
  std::string message;
};

// Every finding of a check. A hostile or broken log can hold a finding on
// every line, so each file keeps only the first few of each code and counts
// the rest.
class Findings {
 public:
  static constexpr size_t kListedPerFileAndCode = 50;

  void add(Finding finding);
  // Counts `count` findings of `code` in `path`, the gravest of them
  // `severity`, that come after the listed ones: for whoever knows that
  // already as many of that file and code came before them as are listed.
  void addUnlisted(const std::string& path, FindingCode code, Severity severity, size_t count);
  // Takes in every finding of `other`, listed or counted.
  void absorb(const Findings& other);
  bool has(Severity severity) const;

  // Grouped by file, in the order of `files` (those not named there after
  // them, and findings without a file first), each file's in line order. A
  // file that had more of a code than are listed ends with a note of how many more.
  std::vector<Finding> inReportOrder(const std::vector<std::string>& files) const;

 private:
  void unlisted(const std::pair<std::string, FindingCode>& key, Severity severity);

  std::vector<Finding> listed_;
  std::map<std::pair<std::string, FindingCode>, size_t> counts_;
  std::map<std::pair<std::string, FindingCode>, Severity> severityOfUnlisted_;
  bool severities_[3] = {};
};

// `text` with every byte below 0x20 and 0x7F written as \xHH; a finding's
// message is kept so.
std::string spelledOut(std::string_view text);
// `text` as a finding quotes it, in double quotes.
inline std::string quoted(std::string_view text) {
  std::string result(1, '"');
  result += text;
  result += '"';
  return result;
}

}  // namespace mdr
