#include "log/line_classifier.h"

#include <bit>
#include <iterator>
#include <string>
#include <vector>

namespace mdr {

namespace {

static_assert(std::size(kBodyTexts) <= PatternSet::kMaxPatterns);

// The skimmer stops at a line only where it finds an anchor, so each text the
// count reads must hold its own; the others have none, to keep the skim fast.
constexpr bool everyAnchorStands() {
  for (const BodyText& body : kBodyTexts)
    if ((body.count != CountReads::kNever) != body.anchor.standsIn(body.text)) return false;
  for (const HeaderText& header : kHeaderTexts)
    if (!header.anchor.standsIn(header.text)) return false;
  return true;
}
static_assert(everyAnchorStands(),
              "a text the count reads needs an anchor that it holds, and only such a text");

constexpr size_t rowOf(BodyLine kind) {
  size_t row = 0;
  while (kBodyTexts[row].kind != kind) ++row;
  return row;
}
// Callers choose their own alias: a "level =" inside it sets no level. That
// matters only because the level test comes first.
constexpr size_t kLevelRow = rowOf(BodyLine::kLevel), kAliasRow = rowOf(BodyLine::kAlias);
static_assert(kLevelRow < kAliasRow);

template <typename Row, size_t N>
std::vector<std::string> textsOf(const Row (&rows)[N]) {
  std::vector<std::string> texts;
  for (const Row& row : rows) texts.emplace_back(row.text);
  return texts;
}

}  // namespace

LineClassifier::LineClassifier()
    : bodyTexts_(textsOf(kBodyTexts)), headerTexts_(textsOf(kHeaderTexts)) {}

const LineClassifier& LineClassifier::shared() {
  static const LineClassifier classifier;
  return classifier;
}

Classified LineClassifier::classifyBodyLine(std::string_view line) const {
  PatternSet::Matches matches;
  bodyTexts_.scan(line, matches);
  if (matches.found == 0) return {};
  size_t first = static_cast<size_t>(std::countr_zero(matches.found));
  if (first == kLevelRow && (matches.found & (1u << kAliasRow)) &&
      matches.first[kAliasRow] < matches.first[kLevelRow])
    first = kAliasRow;
  return {kBodyTexts[first].kind, matches.first[first]};
}

HeaderMark LineClassifier::findHeader(std::string_view line) const {
  PatternSet::Matches matches;
  headerTexts_.scan(line, matches);
  if (matches.found == 0) return {};
  size_t first = static_cast<size_t>(std::countr_zero(matches.found));
  return {kHeaderTexts[first].kind, matches.first[first]};
}

}  // namespace mdr
