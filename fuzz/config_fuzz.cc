// The configuration reader on arbitrary bytes: the key section and every block
// into a Settings and TextStores, then the CONFIG walk over what was read. A
// fatal error is an ordinary outcome; anything else that escapes, a sanitizer
// report, or a value outside what the reader promises is a finding.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "common/fatal.h"
#include "common/line_reader.h"
#include "common/memory_file_system.h"
#include "common/settings.h"
#include "config/config_reader.h"
#include "config/string_blocks.h"
#include "config/text_stores.h"
#include "config/value_syntax.h"
#include "fuzz_support.h"
#include "layout/column_layout.h"

namespace {

using mdr::fuzz::fail;

// The configuration is read with the same block size as a run reads it.
constexpr size_t kConfigBlock = 5120;

void checkCells(const mdr::CellString& cells, const char* what) {
  // A colour code never yields 0, so no cell read from the file can carry it.
  for (const mdr::Cell& cell : cells)
    if (cell.attribute == 0) fail(std::string(what) + " holds a cell of attribute 0");
}

// A path is the rest of its line, less the blanks and tabs at its ends.
void checkPath(const std::string& path) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (!path.empty() && (blank(path.front()) || blank(path.back())))
    fail("a path that begins or ends with a blank: \"" + path + "\"");
  if (path.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
    fail("a path that holds a line end or NUL");
}

void checkSettings(const mdr::Settings& settings) {
  if (settings.logPaths.size() > mdr::kMaxLogs) fail("more than 16 logs");
  for (const std::string& path : settings.logPaths) checkPath(path);
  checkPath(settings.ansiPath);
  checkPath(settings.asciiPath);
  if (!settings.outside.empty() && settings.outside.size() != 18) fail("OUTSIDE not 18 cells");
  if (!settings.inside.empty() && settings.inside.size() != 7) fail("INSIDE not 7 cells");
  checkCells(settings.outside, "OUTSIDE");
  checkCells(settings.inside, "INSIDE");
  if (settings.sysopName.size() > mdr::kMaxNameCells) fail("SYSOPNAME over 39 cells");
  if (settings.bbsName.size() > mdr::kMaxNameCells) fail("BBSNAME over 39 cells");
  checkCells(settings.sysopName, "SYSOPNAME");
  checkCells(settings.bbsName, "BBSNAME");
  if (settings.layout.size() > mdr::kMaxLayoutLength) fail("CONFIG over 512 characters");
  if (settings.layout.empty()) fail("the key section ended without a CONFIG string");
  if (!settings.rating.empty()) {
    std::set<char> letters(settings.rating.begin(), settings.rating.end());
    if (settings.rating.size() != 13 || letters.size() != 13 || *letters.begin() != 'A' ||
        *letters.rbegin() != 'M')
      fail("RATING is not a permutation of A to M: " + settings.rating);
  }
  for (mdr::Attribute colour : {settings.outsideColour, settings.insideColour,
                                settings.headerColour, settings.footerColour, settings.labelColour})
    if (colour == 0) fail("a colour key holds 0");
  for (int16_t colour : {settings.totalColour, settings.lastUploadColour, settings.zeroColour})
    if (colour != -1 && (colour < 1 || colour > 255)) fail("an optional colour out of range");
}

void checkStores(const mdr::TextStores& stores) {
  for (const mdr::NumberedTexts* table : {&stores.levels, &stores.speeds}) {
    if (table->entries.size() > 24) fail("a numbered block over 24 entries");
    for (const auto& entry : table->entries) checkCells(entry.text, "a numbered text");
  }
  for (const mdr::LetteredTexts* table : {&stores.events, &stores.labels})
    for (const auto& slot : table->slots)
      if (slot) checkCells(*slot, "a lettered text");
  if (stores.ignored.size() > 256) fail("more than 256 ignore names");
  for (const mdr::CustomCounter& counter : stores.custom) {
    if (counter.shownWhenCounted.has_value() != counter.shownWhenZero.has_value())
      fail("a custom letter with one display text");
    if (counter.hasDisplayTexts() && !counter.search) fail("display texts without a search text");
  }
}

// The layout as every line drawer walks it; a bad colour code is error -2.
void walkLayout(const std::string& text) {
  mdr::ColumnLayout layout(text);
  uint64_t width = layout.totalWidth();
  uint64_t sum = 1;
  for (const mdr::ColumnField& field : layout.fields()) {
    sum += field.span() + 1;
    if (field.colourPosition > text.size()) fail("a colour code read past the end of CONFIG");
    try {
      (void)layout.colourOf(field);
    } catch (const mdr::FatalError& error) {
      if (error.code() != mdr::kBadColourCode) fail("a colour code gave another error");
    }
  }
  if (sum != width) fail("the total width differs from the sum of the fields");
  if (layout.fields().size() > text.size()) fail("more fields than characters");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mdr::MemoryFileSystem files;
  files.put("fuzz.cnf", mdr::fuzz::asText(data, size));
  mdr::LineReader file(kConfigBlock);
  if (!file.open(files, "fuzz.cnf")) fail("the configuration does not open");
  mdr::Settings settings;
  mdr::TextStores stores;
  try {
    if (std::optional<std::string> header = mdr::readKeySection(file, settings))
      mdr::readStringBlocks(file, std::move(*header), stores);
  } catch (const mdr::FatalError& error) {
    std::string message = mdr::fatalMessage(error);
    if (message.rfind("\nMDR Error ", 0) != 0) fail("an error message without its prefix");
    if (error.code() >= 0 || error.code() < -25) fail("an error code outside -2..-25");
    return 0;
  }
  checkSettings(settings);
  checkStores(stores);
  walkLayout(settings.layout);
  mdr::fillDefaults(settings);
  if (settings.outside.size() != 18 || settings.inside.size() != 7)
    fail("the default borders are not in place");
  return 0;
}
