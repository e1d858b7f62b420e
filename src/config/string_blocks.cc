#include "config/string_blocks.h"

#include <new>

#include "common/bytes.h"
#include "common/decimal.h"
#include "common/fatal.h"
#include "common/field_letters.h"
#include "config/config_reader.h"
#include "config/value_syntax.h"

namespace mdr {

namespace {

constexpr size_t kNumberedCapacity = 24;
constexpr size_t kTextStoreBytes = 2000;
constexpr size_t kIgnoreStoreBytes = 10240;
constexpr size_t kMaxIgnoredNames = 256;
constexpr size_t kCustomStoreBytes = 4000;

// The room a block's texts take in their store, counted as the board's stores
// always laid them out: a cell text of n cells 2n + 1 bytes, a plain text n + 1.
class StoreBudget {
 public:
  explicit StoreBudget(size_t capacity) : capacity_(capacity) {}
  bool fits(size_t bytes) const { return bytes <= capacity_ - used_; }
  void take(size_t bytes) { used_ += bytes; }
  static size_t cellsBytes(const CellString& text) { return 2 * text.size() + 1; }
  static size_t plainBytes(std::string_view text) { return text.size() + 1; }

 private:
  size_t capacity_;
  size_t used_ = 0;
};

std::string wholeLine(std::string_view line) {
  return std::string(withoutLineEnd(line));
}

// Where the blocks are read from, and who is told of each line.
struct BlockInput {
  LineReader& file;
  ConfigObserver* observer;
};

// The loop every block reader runs: entries until the next "$" line, which it
// returns, or the end of the file (an empty header).
template <typename HandleEntry>
std::string readBlock(BlockInput input, HandleEntry handleEntry) {
  std::string_view line;
  while (input.file.next(line)) {
    if (input.observer != nullptr) input.observer->pieceRead(input.file, line);
    if (isSkippedLine(line)) continue;
    if (isBlockLine(line)) return std::string(line);
    handleEntry(line);
  }
  return std::string();
}

// The key before "="; a line without "=" is error -3 quoting the line.
size_t readEntryKey(std::string_view line, std::string& key) {
  size_t equals = copyToken(line, 0, '=', key);
  if (byteAt(line, equals) != '=') throw FatalError::badLabelDefinition(wholeLine(line));
  return equals;
}

// The quoted text after `pos`, as cells; a missing quote is error -4.
QuotedText readEntryText(std::string_view line, size_t pos) {
  size_t quote = findQuote(line, pos);
  if (quote == std::string_view::npos) throw FatalError::badStringDefinition(wholeLine(line));
  QuotedText text = readQuotedString(line, quote, kContextColour, ColourReach::kRestOfString);
  if (!text.closed) throw FatalError::badStringDefinition(wholeLine(line));
  return text;
}

// The bytes between the quote at `openQuote` and the next one, unchanged.
// Returns the position of the closing quote, or npos when the line ends first.
size_t readRawQuoted(std::string_view line, size_t openQuote, std::string& text) {
  size_t pos = openQuote + 1;
  while (pos < line.size() && line[pos] != '"' && !isLineEndByte(line[pos])) ++pos;
  if (byteAt(line, pos) != '"') return std::string_view::npos;
  text.assign(line.substr(openQuote + 1, pos - openQuote - 1));
  return pos;
}

std::string readNumbered(BlockInput input, NumberedTexts& table) {
  table = {};
  StoreBudget budget(kTextStoreBytes);
  return readBlock(input, [&](std::string_view line) {
    std::string key;
    size_t equals = readEntryKey(line, key);
    int32_t number = static_cast<int32_t>(readDecimal(key).value);
    QuotedText text = readEntryText(line, equals + 1);
    size_t bytes = StoreBudget::cellsBytes(text.cells);
    if (table.entries.size() >= kNumberedCapacity || !budget.fits(bytes))
      throw FatalError::badStringDefinition(wholeLine(line));
    budget.take(bytes);
    table.entries.push_back({number, std::move(text.cells)});
  });
}

enum class LetterMode { kEvent, kLabel };

// $LABEL keys are field letters; $EVENT keys are outcome letters, in either case.
int letterSlot(char letter, LetterMode mode) {
  if (mode == LetterMode::kLabel) return labelSlot(letter);
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  return -1;
}

std::string readLettered(BlockInput input, LetteredTexts& table, LetterMode mode) {
  table = {};
  StoreBudget budget(kTextStoreBytes);
  return readBlock(input, [&](std::string_view line) {
    std::string key;
    size_t equals = readEntryKey(line, key);
    int slot = letterSlot(key.empty() ? '\0' : key.front(), mode);
    if (slot < 0) throw FatalError::badLabelDefinition(wholeLine(line));
    QuotedText text = readEntryText(line, equals + 1);
    // A replaced text keeps its room in the store.
    size_t bytes = StoreBudget::cellsBytes(text.cells);
    if (!budget.fits(bytes)) throw FatalError::badStringDefinition(wholeLine(line));
    budget.take(bytes);
    table.slots[static_cast<size_t>(slot)] = std::move(text.cells);
  });
}

std::string readIgnored(BlockInput input, IgnoredNames& names) {
  names = {};
  StoreBudget budget(kIgnoreStoreBytes);
  return readBlock(input, [&](std::string_view line) {
    size_t quote = findQuote(line, 0);
    if (quote == std::string_view::npos) return;  // a stray word: passed over like a comment
    std::string name;
    if (readRawQuoted(line, quote, name) == std::string_view::npos)
      throw FatalError::badStringDefinition(wholeLine(line));
    size_t bytes = StoreBudget::plainBytes(name);
    if (names.size() >= kMaxIgnoredNames || !budget.fits(bytes))
      throw FatalError::tooManyIgnoreNames();
    budget.take(bytes);
    names.add(std::move(name));
  });
}

std::string readCustom(BlockInput input, std::array<CustomCounter, 26>& counters) {
  counters = {};
  StoreBudget budget(kCustomStoreBytes);
  return readBlock(input, [&](std::string_view line) {
    std::string key;
    size_t equals = copyToken(line, 0, '=', key);
    if (byteAt(line, equals) != '=') throw FatalError::badLabelDefinition(key);
    if (key.empty() || key.front() < 'a' || key.front() > 'z')
      throw FatalError::badCustomLabel(key);
    CustomCounter counter;
    size_t openQuote = findQuote(line, equals + 1);
    std::string search;
    size_t closeQuote = openQuote == std::string_view::npos
                            ? std::string_view::npos
                            : readRawQuoted(line, openQuote, search);
    if (closeQuote == std::string_view::npos)
      throw FatalError::badStringDefinition(wholeLine(line));
    size_t bytes = StoreBudget::plainBytes(search);
    counter.search = std::move(search);
    if (findQuote(line, closeQuote + 1) != std::string_view::npos) {
      // Once one display text is given, the second must follow.
      QuotedText counted = readEntryText(line, closeQuote + 1);
      QuotedText zero = readEntryText(line, counted.end);
      bytes += StoreBudget::cellsBytes(counted.cells) + StoreBudget::cellsBytes(zero.cells);
      counter.shownWhenCounted = std::move(counted.cells);
      counter.shownWhenZero = std::move(zero.cells);
    }
    if (!budget.fits(bytes)) throw FatalError::badStringDefinition(wholeLine(line));
    budget.take(bytes);
    counters[static_cast<size_t>(key.front() - 'a')] = std::move(counter);
  });
}

}  // namespace

void readStringBlocks(LineReader& file, std::string header, TextStores& stores,
                      ConfigObserver* observer) {
  const BlockInput input{file, observer};
  while (isBlockLine(header)) {
    // Only the first six characters name the block.
    std::string name = header.substr(0, 6);
    // Should memory run out, the message names the block's store as the board's tools did.
    auto read = [&](size_t size, const char* store, auto reader) {
      try {
        header = reader();
      } catch (const std::bad_alloc&) {
        throw FatalError::cannotAllocate(static_cast<uint16_t>(size), store);
      }
    };
    if (name == "$LEVEL") {
      read(kTextStoreBytes, "lvlText", [&] { return readNumbered(input, stores.levels); });
    } else if (name == "$SPEED") {
      read(kTextStoreBytes, "spdText", [&] { return readNumbered(input, stores.speeds); });
    } else if (name == "$EVENT") {
      read(kTextStoreBytes, "evnText",
           [&] { return readLettered(input, stores.events, LetterMode::kEvent); });
    } else if (name == "$LABEL") {
      read(kTextStoreBytes, "lblText",
           [&] { return readLettered(input, stores.labels, LetterMode::kLabel); });
    } else if (name == "$IGNOR") {
      read(kIgnoreStoreBytes, "ignText", [&] { return readIgnored(input, stores.ignored); });
    } else if (name == "$CUSTO") {
      stores.customBlockSeen = true;
      read(kCustomStoreBytes, "cusText", [&] { return readCustom(input, stores.custom); });
    } else {
      throw FatalError::unknownBlock(std::string(withoutLineEnd(name)));
    }
  }
}

}  // namespace mdr
