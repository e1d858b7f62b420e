// Tells what a log line is: the texts that mark a call header and the body
// lines of a call, each found anywhere in the line, case-sensitive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "log/pattern_set.h"

namespace mdr {

// The body tests in the order they are tried: the first text a line holds
// decides, except that a line with "Alias :" before its first "level =" is an
// alias line.
enum class BodyLine : uint8_t {
  kNone,
  kLevel,        // "level ="
  kAlias,        // "Alias :"
  kEntered,      // "entered on board"
  kDownload,     // "Download-"
  kUpload,       // "Upload-"
  kSysopPaged,   // "Sysop paged"
  kBadPassword,  // "Invalid pass"
  kUnknownName,  // "Name not in"
  kNewUser,      // "Newuser ques"
  kOffline,      // "ser offline"
  kDenied,       // " Denied"
  kHungUp,       // "SysOp hung-up"
  kReEntering,   // "Re-Entering"
  kHeader,       // "online at" or "online from"
};

struct Classified {
  BodyLine kind = BodyLine::kNone;
  size_t position = 0;  // where the deciding text begins
};

enum class HeaderKind : uint8_t { kNone, kRemote, kLocal };

struct HeaderMark {
  HeaderKind kind = HeaderKind::kNone;
  size_t marker = 0;  // where " online at" (or, failing that, " online from") begins
};

class LineClassifier {
 public:
  LineClassifier();

  // The first body test that `line` passes.
  Classified classifyBodyLine(std::string_view line) const;

  // Whether `line` opens a call: " online at" anywhere, else " online from".
  HeaderMark findHeader(std::string_view line) const;

 private:
  PatternSet bodyTexts_;
  PatternSet headerTexts_;
};

}  // namespace mdr
