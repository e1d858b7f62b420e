// The texts of the configuration file's blocks, and the tables that find them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/cell.h"

namespace mdr {

// $LEVEL and $SPEED: texts by number, first match wins, in file order.
struct NumberedTexts {
  struct Entry {
    int32_t key;
    CellString text;
  };
  std::vector<Entry> entries;

  const CellString* find(int32_t key) const {
    for (const Entry& entry : entries)
      if (entry.key == key) return &entry.text;
    return nullptr;
  }
};

// $EVENT (26 slots, A..Z) and $LABEL (52 slots, A..Z then a..z).
struct LetteredTexts {
  std::array<std::optional<CellString>, 52> slots;

  const CellString* at(size_t slot) const {
    return slot < slots.size() && slots[slot] ? &*slots[slot] : nullptr;
  }
};

// $IGNORE: caller names to leave out, compared byte for byte. Every call is
// looked up, so the names sit in a hash set that takes a view without a copy.
class IgnoredNames {
 public:
  void add(std::string name) {
    lookup_.insert(std::move(name));
    ++count_;
  }
  // Names as the block gave them, repeats included.
  size_t size() const { return count_; }
  bool contains(std::string_view name) const { return lookup_.find(name) != lookup_.end(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_set<std::string, Hash, std::equal_to<>> lookup_;
  size_t count_ = 0;
};

// $CUSTOM: per letter a..z, a search text and, optionally, the texts shown
// when the call's count is not zero and when it is.
struct CustomCounter {
  std::optional<std::string> search;
  std::optional<CellString> shownWhenCounted;
  std::optional<CellString> shownWhenZero;

  bool hasDisplayTexts() const { return shownWhenCounted.has_value(); }
};

struct TextStores {
  NumberedTexts levels;
  NumberedTexts speeds;
  LetteredTexts events;
  LetteredTexts labels;
  IgnoredNames ignored;
  std::array<CustomCounter, 26> custom;
  bool customBlockSeen = false;  // custom texts are looked for in the logs
};

}  // namespace mdr
