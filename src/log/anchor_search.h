// Finds, in a block of bytes, the first place where one of a few texts may
// stand, by testing two rare bytes of each text (its anchors) at sixteen
// places at a time. It may report places where the text does not stand, but
// never passes over one where it does; the caller reads the line there.
//
// Why it is fast: a log is mostly lines that matter to no test, and this looks
// at them sixteen bytes per step with a few vector compares, where reading
// them line by line costs a search for the line end and a test of each line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#if defined(__GNUC__)
#define MDR_VECTOR_SEARCH 1
#endif

namespace mdr {

class AnchorSearch {
 public:
  struct Anchor {
    char first;        // a byte of the text
    char second;       // a later byte of the same text
    uint8_t distance;  // how far the second stands after the first (1 or more)

    // Whether `text` holds this anchor: where it holds it, find() stops.
    constexpr bool standsIn(std::string_view text) const {
      if (distance == 0) return false;
      for (size_t at = 0; at + distance < text.size(); ++at)
        if (text[at] == first && text[at + distance] == second) return true;
      return false;
    }
    bool operator==(const Anchor&) const = default;
  };

  explicit AnchorSearch(std::vector<Anchor> anchors);

  // The first position at or after `from` where some anchor's first byte
  // stands with its second byte `distance` further on, both before `size`;
  // npos when there is none.
  size_t find(const char* bytes, size_t from, size_t size) const;

  size_t findOneByOne(const char* bytes, size_t from, size_t size) const;

#if MDR_VECTOR_SEARCH
  // Sixteen bytes as one value; GCC and Clang turn the operations on it into
  // SSE2 on x86-64 and NEON on ARM.
  typedef unsigned char Block __attribute__((vector_size(16)));
#endif

 private:
  std::vector<Anchor> anchors_;
  size_t longest_ = 0;  // the largest distance
#if MDR_VECTOR_SEARCH
  struct Pattern {
    Block first;   // the anchor's first byte in every lane
    Block second;  // and its second
    size_t distance;
  };
  std::vector<Pattern> patterns_;
#endif
};

}  // namespace mdr
