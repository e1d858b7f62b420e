// Finds which of a fixed set of texts occur in a line, and where each first
// occurs, in one pass over the line.
//
// Why it is fast: every text of at least 7 bytes is found through 4-byte
// samples taken every (shortest length - 3) bytes. Any occurrence of a text
// covers a sample position, so looking up each sample in a small hashed table
// of the texts' first bytes finds every occurrence, while a line holding none
// of the texts costs a handful of loads and bit tests. Shorter texts are
// looked for one by one. The answer is always exactly what a search for each
// text in turn would give.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mdr {

class PatternSet {
 public:
  static constexpr size_t kMaxPatterns = 32;

  struct Matches {
    uint32_t found = 0;  // bit i: text i occurs
    // Where text i first occurs; meaningful only where its bit is set, and left
    // unset otherwise, since clearing it would cost more than the scan.
    std::array<uint32_t, kMaxPatterns> first;
  };

  // The texts, by index; an empty text occurs at the start of every line.
  explicit PatternSet(std::vector<std::string> texts);

  void scan(std::string_view line, Matches& matches) const;
  size_t size() const { return texts_.size(); }

 private:
  static constexpr unsigned kHashBits = 12;

  struct Sample {
    uint32_t gram;
    uint8_t text;
    uint8_t offset;  // where the sample stands in the text
  };

  static uint32_t bucketOf(uint32_t gram) { return (gram * 0x9E3779B1u) >> (32 - kHashBits); }
  static void record(Matches& matches, size_t text, size_t position);

  std::vector<std::string> texts_;
  uint32_t shortTexts_ = 0;                   // texts below the sampled length, by bit
  std::array<uint32_t, 256> startingWith_{};  // the short texts that begin with each byte
  size_t step_ = 1;
  std::array<uint64_t, (1u << kHashBits) / 64> occupied_{};
  std::array<uint16_t, (1u << kHashBits) + 1> bucketStart_{};
  std::vector<Sample> samples_;  // ordered by bucket
};

}  // namespace mdr
