// Small helpers for the golden bulletin tests: they only spell bytes (escape
// sequences, runs of a character, box characters) and run one scenario. The
// expected bulletins themselves are written out by hand in each test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "support/text.h"

namespace mdr::e2e::golden {

// Bytes that frame the bulletin files.
inline const std::string kFileStart = "\x05";
inline const std::string kPageEnd = "\x01";
inline const std::string kFormFeed = "\x0C";
inline const std::string kCrLf = "\r\n";

// ANSI control sequences.
inline std::string csi(const std::string& body) {
  return "\x1B[" + body;
}
// A select-graphic-rendition sequence, e.g. sgr("1;44;36") is ESC[1;44;36m.
inline std::string sgr(const std::string& params) {
  return csi(params + "m");
}
// A page drawn complete: reset, clear, and the cursor home, which a clear
// alone leaves where it was on many terminals.
inline const std::string kPageStart = "\x1B[0m\x1B[2J\x1B[H";
inline const std::string kFinalReset = "\x1B[0m";
inline const std::string kCursorDown = "\x1B[B";
inline const std::string kEraseLine = "\x1B[K";
inline std::string cursorForward(unsigned columns) {
  return csi(std::to_string(columns) + "C");
}
inline std::string cursorToLine(unsigned line) {
  return csi(std::to_string(line) + ";1H");
}

inline std::string blanks(size_t count) {
  return repeat(' ', count);
}

// Code page 437 characters of the default borders.
inline const std::string kTopLeft = "\xC9";      // top border, left corner
inline const std::string kDoubleRule = "\xCD";   // top and bottom border fill
inline const std::string kTopJoin = "\xD1";      // top border junction
inline const std::string kTopRight = "\xBB";     // top border, right corner
inline const std::string kBottomLeft = "\xC8";   // bottom border, left corner
inline const std::string kBottomJoin = "\xCF";   // bottom border junction
inline const std::string kBottomRight = "\xBC";  // bottom border, right corner
inline const std::string kDoubleBar = "\xBA";    // row edges
inline const std::string kRuleLeft = "\xC7";     // separator, left end
inline const std::string kRuleRight = "\xB6";    // separator, right end
inline const std::string kSingleRule = "\xC4";   // separator fill
inline const std::string kCross = "\xC5";        // separator junction
inline const std::string kBar = "\xB3";          // between columns

// A border line's characters: the left end, `spans[i]` fill characters for each
// column with a junction between columns, and the right end. No line end.
inline std::string borderChars(const std::string& left, const std::string& fill,
                               const std::string& junction, const std::string& right,
                               std::initializer_list<int> spans) {
  std::string line = left;
  bool first = true;
  for (int span : spans) {
    if (!first) line += junction;
    first = false;
    for (int i = 0; i < span; ++i) line += fill;
  }
  return line + right;
}
inline std::string topBorder(std::initializer_list<int> spans) {
  return borderChars(kTopLeft, kDoubleRule, kTopJoin, kTopRight, spans);
}
inline std::string bottomBorder(std::initializer_list<int> spans) {
  return borderChars(kBottomLeft, kDoubleRule, kBottomJoin, kBottomRight, spans);
}
inline std::string separator(std::initializer_list<int> spans) {
  return borderChars(kRuleLeft, kSingleRule, kCross, kRuleRight, spans);
}

using test_support::visible;

// Compares two files byte for byte and, when they differ, names the first
// differing offset with some context from both sides.
inline ::testing::AssertionResult sameBytes(const std::string& expected,
                                            const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  size_t from = at > 40 ? at - 40 : 0;
  auto around = [&](const std::string& s) {
    if (from >= s.size()) return std::string("<end>");
    return visible(s.substr(from, std::min<size_t>(s.size() - from, 100)));
  };
  return ::testing::AssertionFailure()
         << "first difference at byte " << at << " (expected size " << expected.size()
         << ", actual size " << actual.size() << ")\n  context from byte " << from
         << "\n  expected: " << around(expected) << "\n  actual:   " << around(actual);
}

// The tail of standard output after a run that wrote both bulletins.
inline const std::string kBothFilesWritten =
    "ANSI Output File   : mdr.ans\nASCII Output File  : mdr.asc\n";
inline const std::string kSuccess = "\nSuccessful completion.\n";
inline const std::string kSuccessNoCallers = "\nSuccessful completion [but no callers found].\n";

// Lines of a configuration file (LF ends) and of a board log (CR LF ends).
inline std::string joinLines(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const auto& line : lines) text += line + end;
  return text;
}

// One run of mdr in `dir` on the given configuration and log. The log is written
// to today.log only when `log` is given; the configuration names the files.
inline RunResult runScenario(const TempDir& dir, const std::vector<std::string>& config,
                             const std::vector<std::string>* log, const RunOptions& options = {}) {
  dir.write("mdr-201.cnf", joinLines(config, "\n"));
  if (log != nullptr) dir.write("today.log", joinLines(*log, "\r\n"));
  return runMdr(dir.path(), {"/CNF=mdr-201.cnf"}, options);
}

}  // namespace mdr::e2e::golden
