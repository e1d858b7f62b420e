/*
 * Holds what a check found: it lists the first 50 findings of a code in a file, only counts the
 * rest, and sorts everything for a report. add and addUnlisted both raise the count in counts_,
 * while unlisted keeps the gravest severity of what was not listed, under the same key.
 * inReportOrder turns each such key into one closing note, so a key may enter severityOfUnlisted_
 * only when its count is above the limit.
 */
#include "check/finding.h"

#include <algorithm>
#include <cstdio>

namespace mdr {

std::string_view severityName(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      return "note";
  }
  return "note";
}

std::string_view codeName(FindingCode code) {
  switch (code) {
    case FindingCode::kMdrError:
      return "mdr-error";
    case FindingCode::kLogNotOpened:
      return "log-not-opened";
    case FindingCode::kNoLog:
      return "no-log";
    case FindingCode::kLognameIgnored:
      return "logname-ignored";
    case FindingCode::kDateNotRead:
      return "date-not-read";
    case FindingCode::kNameOffset:
      return "name-offset";
    case FindingCode::kNoLogoff:
      return "no-logoff";
    case FindingCode::kOutOfOrder:
      return "out-of-order";
    case FindingCode::kValueCut:
      return "value-cut";
    case FindingCode::kTableTooWide:
      return "table-too-wide";
    case FindingCode::kInvisibleColour:
      return "invisible-colour";
    case FindingCode::kReEntered:
      return "re-entered";
    case FindingCode::kLongLine:
      return "long-line";
    case FindingCode::kControlBytes:
      return "control-bytes";
    case FindingCode::kCallDateOff:
      return "calldate-off";
    case FindingCode::kTitlePartEmpty:
      return "title-part-empty";
    case FindingCode::kTitleNotShown:
      return "title-not-shown";
  }
  return "mdr-error";
}

void Findings::add(Finding finding) {
  severities_[static_cast<size_t>(finding.severity)] = true;
  auto key = std::make_pair(finding.path.value_or(""), finding.code);
  // Counting before the test lists the 50th finding and sends the 51st to unlisted. Findings
  // without a path share the empty path as their key.
  if (++counts_[key] > kListedPerFileAndCode) {
    unlisted(key, finding.severity);
    return;
  }
  finding.message = spelledOut(finding.message);
  listed_.push_back(std::move(finding));
}

void Findings::addUnlisted(const std::string& path, FindingCode code, Severity severity,
                           size_t count) {
  // A zero count must not reach unlisted, or the report would gain a note about findings that do
  // not exist.
  if (count == 0) return;
  severities_[static_cast<size_t>(severity)] = true;
  auto key = std::make_pair(path, code);
  counts_[key] += count;
  unlisted(key, severity);
}

void Findings::unlisted(const std::pair<std::string, FindingCode>& key, Severity severity) {
  // The note of the unlisted ones takes the gravest of them.
  auto [at, added] = severityOfUnlisted_.emplace(key, severity);
  // The enumerators run from kError at 0 to kNote at 2, so the smaller value is the graver one.
  if (!added) at->second = std::min(at->second, severity);
}

void Findings::absorb(const Findings& other) {
  for (const Finding& finding : other.listed_) add(finding);
  for (const auto& [key, severity] : other.severityOfUnlisted_) {
    // The loop above has already counted the listed ones of other, so only its surplus is added.
    // With 30 here and 60 there, add brings the count to 80 and this line to 90, of which 40 are
    // unlisted.
    counts_[key] += other.counts_.at(key) - kListedPerFileAndCode;
    unlisted(key, severity);
    severities_[static_cast<size_t>(severity)] = true;
  }
}

bool Findings::has(Severity severity) const {
  return severities_[static_cast<size_t>(severity)];
}

std::vector<Finding> Findings::inReportOrder(const std::vector<std::string>& files) const {
  // No path gives 0, the first of files gives 1, and a path not in files gives files.size() + 1,
  // because find then returns the end.
  auto rank = [&](const Finding& finding) -> size_t {
    if (!finding.path) return 0;
    auto at = std::find(files.begin(), files.end(), *finding.path);
    return 1 + static_cast<size_t>(at - files.begin());
  };
  std::vector<Finding> ordered = listed_;
  for (const auto& [key, severity] : severityOfUnlisted_) {
    Finding more;
    more.severity = severity;
    more.code = key.second;
    if (!key.first.empty()) more.path = key.first;
    more.line = UINT64_MAX;  // after the listed ones; shown without a line
    more.message = std::to_string(counts_.at(key) - kListedPerFileAndCode) +
                   " more like this in this file are not listed";
    ordered.push_back(std::move(more));
  }
  std::stable_sort(ordered.begin(), ordered.end(), [&](const Finding& a, const Finding& b) {
    size_t rankA = rank(a), rankB = rank(b);
    if (rankA != rankB) return rankA < rankB;
    // Paths outside files share one rank, so comparing them keeps the findings of each file
    // together.
    if (rankA == files.size() + 1 && a.path != b.path) return a.path < b.path;
    return a.line.value_or(0) < b.line.value_or(0);
  });
  for (Finding& finding : ordered)
    if (finding.line == UINT64_MAX) finding.line.reset();
  return ordered;
}

std::string spelledOut(std::string_view text) {
  std::string result;
  for (char c : text) {
    // As a signed char, a byte from 0x80 up would be negative and count as a control byte; such
    // code page 437 characters must stay as they are.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      result += escape;
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace mdr
