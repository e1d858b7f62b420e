// Tells what a log line is: the texts that mark a call header and the body
// lines of a call, each found anywhere in the line, case-sensitive.
//
// The tables below are the one place where each text is named. The LogParser
// acts on every body line; the counting pass's LogSkimmer, which must read of
// each call what the parser reads, stops only at the lines that hold the
// anchor of a text the count reads and classifies them here as well. So a
// kind marked kNever must change nothing the count reads, and each other text
// needs an anchor that it holds (the build checks that).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "log/anchor_search.h"
#include "log/pattern_set.h"

namespace mdr {

enum class BodyLine : uint8_t {
  kNone,
  kLevel,
  kAlias,
  kEntered,
  kDownload,
  kUpload,
  kSysopPaged,
  kBadPassword,
  kUnknownName,
  kNewUser,
  kOffline,
  kDenied,
  kHungUp,
  kReEntering,
  kHeader,  // another call's header inside this one's body
};

// What the counting pass needs of a body line.
enum class CountReads : uint8_t {
  kNever,       // nothing the count reads
  kWithLevels,  // the level, read only when some level can hide a call
  kAlways,      // where the call ends, or carries on
};

struct BodyText {
  std::string_view text;
  BodyLine kind;
  CountReads count;
  // Where the count reads the text: two of its bytes that a log holds at that
  // distance nowhere else, if possible (capitals and signs, not blanks or the
  // digits and dashes of every line's date), for the skimmer to stop at.
  AnchorSearch::Anchor anchor = {};
};

// The body tests in the order they are tried: the first text a line holds
// decides, except that a line with "Alias :" before its first "level =" is an
// alias line. A header inside a body comes last, in either of its forms.
inline constexpr BodyText kBodyTexts[] = {
    {"level =", BodyLine::kLevel, CountReads::kWithLevels, {'l', '=', 6}},
    {"Alias :", BodyLine::kAlias, CountReads::kNever},
    {"entered on board", BodyLine::kEntered, CountReads::kNever},
    {"Download-", BodyLine::kDownload, CountReads::kNever},
    {"Upload-", BodyLine::kUpload, CountReads::kNever},
    {"Sysop paged", BodyLine::kSysopPaged, CountReads::kNever},
    {"Invalid pass", BodyLine::kBadPassword, CountReads::kNever},
    {"Name not in", BodyLine::kUnknownName, CountReads::kNever},
    {"Newuser ques", BodyLine::kNewUser, CountReads::kWithLevels, {'N', 'q', 8}},
    {"ser offline", BodyLine::kOffline, CountReads::kAlways, {'l', 'n', 2}},
    {" Denied", BodyLine::kDenied, CountReads::kAlways, {'D', 'd', 5}},
    {"SysOp hung-up", BodyLine::kHungUp, CountReads::kAlways, {'O', '-', 7}},
    {"Re-Entering", BodyLine::kReEntering, CountReads::kAlways, {'-', 'E', 1}},
    {"online at", BodyLine::kHeader, CountReads::kAlways, {'l', 'n', 2}},
    {"online from", BodyLine::kHeader, CountReads::kAlways, {'l', 'n', 2}},
};

struct Classified {
  BodyLine kind = BodyLine::kNone;
  size_t position = 0;  // where the deciding text begins
};

enum class HeaderKind : uint8_t { kNone, kRemote, kLocal };

struct HeaderText {
  std::string_view text;
  HeaderKind kind;
  AnchorSearch::Anchor anchor;
};

// A header is a line that holds the first text, or failing that the second.
inline constexpr HeaderText kHeaderTexts[] = {
    {" online at", HeaderKind::kRemote, {'l', 'n', 2}},
    {" online from", HeaderKind::kLocal, {'l', 'n', 2}},
};

struct HeaderMark {
  HeaderKind kind = HeaderKind::kNone;
  size_t marker = 0;  // where the header text found begins
};

class LineClassifier {
 public:
  LineClassifier();

  // One classifier for the whole process: its tables depend on nothing but
  // the texts above, and every reader of every run can share them.
  static const LineClassifier& shared();

  // The first body test that `line` passes.
  Classified classifyBodyLine(std::string_view line) const;

  // Whether `line` opens a call, and as what.
  HeaderMark findHeader(std::string_view line) const;

 private:
  PatternSet bodyTexts_;
  PatternSet headerTexts_;
};

}  // namespace mdr
