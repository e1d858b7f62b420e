#include "log/line_classifier.h"

#include <bit>

namespace mdr {

namespace {

// In the order the body tests are tried; a header inside a body comes last,
// in either of its two forms.
std::vector<std::string> bodyTestTexts() {
  return {"level =",     "Alias :",       "entered on board", "Download-",    "Upload-",
          "Sysop paged", "Invalid pass",  "Name not in",      "Newuser ques", "ser offline",
          " Denied",     "SysOp hung-up", "Re-Entering",      "online at",    "online from"};
}

}  // namespace

LineClassifier::LineClassifier()
    : bodyTexts_(bodyTestTexts()), headerTexts_({" online at", " online from"}) {}

Classified LineClassifier::classifyBodyLine(std::string_view line) const {
  PatternSet::Matches matches;
  bodyTexts_.scan(line, matches);
  if (matches.found == 0) return {};
  size_t first = static_cast<size_t>(std::countr_zero(matches.found));
  // Callers choose their own alias: a "level =" inside it sets no level.
  constexpr size_t kLevelText = 0, kAliasText = 1;
  if (first == kLevelText && (matches.found & (1u << kAliasText)) &&
      matches.first[kAliasText] < matches.first[kLevelText])
    first = kAliasText;
  size_t kind = first + 1;
  if (kind > static_cast<size_t>(BodyLine::kHeader)) kind = static_cast<size_t>(BodyLine::kHeader);
  return {static_cast<BodyLine>(kind), matches.first[first]};
}

HeaderMark LineClassifier::findHeader(std::string_view line) const {
  PatternSet::Matches matches;
  headerTexts_.scan(line, matches);
  if (matches.found & 1) return {HeaderKind::kRemote, matches.first[0]};
  if (matches.found & 2) return {HeaderKind::kLocal, matches.first[1]};
  return {};
}

}  // namespace mdr
