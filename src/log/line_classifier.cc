#include "log/line_classifier.h"

#include <array>

namespace mdr {

namespace {

constexpr std::array<std::string_view, 14> kBodyTexts = {
    "",
    "level =",
    "Alias :",
    "entered on board",
    "Download-",
    "Upload-",
    "Sysop paged",
    "Invalid pass",
    "Name not in",
    "Newuser ques",
    "ser offline",
    " Denied",
    "SysOp hung-up",
    "Re-Entering",
};

}  // namespace

std::string_view bodyText(BodyLine kind) {
  size_t index = static_cast<size_t>(kind);
  return index < kBodyTexts.size() ? kBodyTexts[index] : std::string_view("online at");
}

Classified classifyBodyLine(std::string_view line) {
  for (size_t index = 1; index < kBodyTexts.size(); ++index) {
    size_t found = line.find(kBodyTexts[index]);
    if (found != std::string_view::npos) return {static_cast<BodyLine>(index), found};
  }
  size_t at = line.find("online at");
  size_t from = line.find("online from");
  if (at != std::string_view::npos || from != std::string_view::npos)
    return {BodyLine::kHeader, at < from ? at : from};
  return {};
}

HeaderMark findHeader(std::string_view line) {
  size_t at = line.find(" online at");
  if (at != std::string_view::npos) return {HeaderKind::kRemote, at};
  size_t from = line.find(" online from");
  if (from != std::string_view::npos) return {HeaderKind::kLocal, from};
  return {};
}

}  // namespace mdr
