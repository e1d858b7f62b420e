/*
 * Looks for the lowest position where an anchor's two bytes stand at their distance. The
 * constructor spreads each anchor's bytes over whole vectors, which find() compares with 64
 * positions per stride. What is too short for a stride goes to findOneByOne(), which is the whole
 * search where vectors are not available.
 */
#include "log/anchor_search.h"

#include <bit>
#include <cstring>

namespace mdr {

AnchorSearch::AnchorSearch(std::vector<Anchor> anchors) : anchors_(std::move(anchors)) {
  for (const Anchor& anchor : anchors_) {
    // find() keeps this many bytes free behind a stride, so its loads of second bytes end within
    // `size`.
    if (anchor.distance > longest_) longest_ = anchor.distance;
#if MDR_VECTOR_SEARCH
    Pattern pattern;
    for (size_t lane = 0; lane < sizeof(Block); ++lane) {
      pattern.first[lane] = anchor.first;
      pattern.second[lane] = anchor.second;
    }
    pattern.distance = anchor.distance;
    patterns_.push_back(pattern);
#endif
  }
}

size_t AnchorSearch::findOneByOne(const char* bytes, size_t from, size_t size) const {
  // Positions form the outer loop, so the lowest one wins whatever the order of the anchors.
  for (size_t at = from; at < size; ++at)
    for (const Anchor& anchor : anchors_)
      if (bytes[at] == anchor.first && at + anchor.distance < size &&
          bytes[at + anchor.distance] == anchor.second)
        return at;
  return std::string_view::npos;
}

#if MDR_VECTOR_SEARCH

namespace {

AnchorSearch::Block load(const char* bytes) {
  AnchorSearch::Block block;
  // Copied because `bytes` may have any alignment.
  std::memcpy(&block, bytes, sizeof block);
  return block;
}

}  // namespace

size_t AnchorSearch::find(const char* bytes, size_t from, size_t size) const {
  typedef uint64_t Halves __attribute__((vector_size(16)));
  constexpr size_t kBlocks = 4;  // tested together, so that a stretch without hits costs one test
  constexpr size_t kStride = kBlocks * sizeof(Block);
  size_t at = from;
  // Whole strides, with room for the second byte of every anchor. A lane of
  // `misses` is zero where some anchor stands: both its bytes XOR to zero
  // there, and the smallest difference over all anchors is kept.
  while (at + kStride + longest_ <= size) {
    const char* here = bytes + at;
    Block here0 = load(here), here1 = load(here + 16), here2 = load(here + 32),
          here3 = load(here + 48);
    Block misses[kBlocks];
    // All ones, 255 per lane, is the largest difference; without patterns it stays and nothing is
    // found.
    for (Block& block : misses) block = Block{} - 1;
    for (const Pattern& pattern : patterns_) {
      const char* later = here + pattern.distance;
      // OR keeps a lane zero only if both bytes match: for 'l', 'n', 2, "lxx" gives 0 | 0x16, no
      // hit.
      Block differs0 = (here0 ^ pattern.first) | (load(later) ^ pattern.second);
      Block differs1 = (here1 ^ pattern.first) | (load(later + 16) ^ pattern.second);
      Block differs2 = (here2 ^ pattern.first) | (load(later + 32) ^ pattern.second);
      Block differs3 = (here3 ^ pattern.first) | (load(later + 48) ^ pattern.second);
      misses[0] = differs0 < misses[0] ? differs0 : misses[0];
      misses[1] = differs1 < misses[1] ? differs1 : misses[1];
      misses[2] = differs2 < misses[2] ? differs2 : misses[2];
      misses[3] = differs3 < misses[3] ? differs3 : misses[3];
    }
    // Folding the four blocks tells that a lane hit, not in which block, so `misses` is searched
    // again below.
    Block least = misses[0] < misses[1] ? misses[0] : misses[1];
    Block other = misses[2] < misses[3] ? misses[2] : misses[3];
    least = least < other ? least : other;
    Halves found = (Halves)(least == 0);
    if ((found[0] | found[1]) != 0) {
      // A lane that matched holds all ones; the first one is the answer.
      for (size_t block = 0; block < kBlocks; ++block) {
        Halves halves = (Halves)(misses[block] == 0);
        for (size_t half = 0; half < 2; ++half) {
          if (halves[half] == 0) continue;
          // If lane 3 is the first match, 24 zero bits precede it in memory order, and 24 / 8 = 3.
          size_t lane = std::endian::native == std::endian::little
                            ? static_cast<size_t>(std::countr_zero(halves[half])) / 8
                            : static_cast<size_t>(std::countl_zero(halves[half])) / 8;
          return at + block * sizeof(Block) + half * 8 + lane;
        }
      }
    }
    at += kStride;
  }
  // No anchor begins before `at`, so the rest alone decides.
  return findOneByOne(bytes, at, size);
}

#else

size_t AnchorSearch::find(const char* bytes, size_t from, size_t size) const {
  return findOneByOne(bytes, from, size);
}

#endif

}  // namespace mdr
