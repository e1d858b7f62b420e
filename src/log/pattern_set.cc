#include "log/pattern_set.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace mdr {

namespace {

constexpr size_t kGram = 4;
constexpr size_t kSampledLength = 7;  // shorter texts would need a sample at every byte

uint32_t gramAt(const char* bytes) {
  uint32_t gram;
  std::memcpy(&gram, bytes, sizeof gram);
  return gram;
}

uint64_t wordAt(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Whether `bytes` begins with `text`, of 7 to 16 bytes: two overlapping
// words where a call to memcmp would cost more than the comparison.
bool sameBytes(const char* bytes, const std::string& text) {
  size_t length = text.size();
  if (length < 8)
    return gramAt(bytes) == gramAt(text.data()) &&
           gramAt(bytes + length - 4) == gramAt(text.data() + length - 4);
  if (length <= 16)
    return wordAt(bytes) == wordAt(text.data()) &&
           wordAt(bytes + length - 8) == wordAt(text.data() + length - 8);
  return std::memcmp(bytes, text.data(), length) == 0;
}

}  // namespace

PatternSet::PatternSet(std::vector<std::string> texts) : texts_(std::move(texts)) {
  if (texts_.size() > kMaxPatterns) throw std::invalid_argument("too many texts");
  size_t shortest = 0;
  for (size_t i = 0; i < texts_.size(); ++i) {
    const std::string& text = texts_[i];
    if (text.size() < kSampledLength) {
      shortTexts_ |= uint32_t{1} << i;
    } else if (shortest == 0 || text.size() < shortest) {
      shortest = text.size();
    }
  }
  if (shortest == 0) return;
  // Every run of `step_` positions holds one sample, and a sample taken
  // anywhere in a text's first `step_` bytes lies wholly inside the text.
  step_ = shortest - kGram + 1;
  for (size_t i = 0; i < texts_.size(); ++i) {
    if (texts_[i].size() < kSampledLength) continue;
    for (size_t offset = 0; offset < step_; ++offset)
      samples_.push_back({gramAt(texts_[i].data() + offset), static_cast<uint8_t>(i),
                          static_cast<uint8_t>(offset)});
  }
  std::sort(samples_.begin(), samples_.end(),
            [](const Sample& a, const Sample& b) { return bucketOf(a.gram) < bucketOf(b.gram); });
  for (const Sample& sample : samples_) {
    uint32_t bucket = bucketOf(sample.gram);
    occupied_[bucket / 64] |= uint64_t{1} << (bucket % 64);
    ++bucketStart_[bucket + 1];
  }
  for (size_t bucket = 0; bucket < (1u << kHashBits); ++bucket)
    bucketStart_[bucket + 1] =
        static_cast<uint16_t>(bucketStart_[bucket + 1] + bucketStart_[bucket]);
}

void PatternSet::record(Matches& matches, size_t text, size_t position) {
  uint32_t bit = uint32_t{1} << text;
  if (!(matches.found & bit) || position < matches.first[text]) {
    matches.found |= bit;
    matches.first[text] = static_cast<uint32_t>(position);
  }
}

void PatternSet::scan(std::string_view line, Matches& matches) const {
  matches.found = 0;
  const char* bytes = line.data();
  const size_t length = line.size();
  if (!samples_.empty() && length >= kSampledLength) {
    for (size_t at = 0; at + kGram <= length; at += step_) {
      uint32_t gram = gramAt(bytes + at);
      uint32_t bucket = bucketOf(gram);
      if (!((occupied_[bucket / 64] >> (bucket % 64)) & 1)) continue;
      for (size_t i = bucketStart_[bucket]; i < bucketStart_[bucket + 1]; ++i) {
        const Sample& sample = samples_[i];
        if (sample.gram != gram || sample.offset > at) continue;
        size_t start = at - sample.offset;
        const std::string& text = texts_[sample.text];
        if (start + text.size() <= length && sameBytes(bytes + start, text))
          record(matches, sample.text, start);
      }
    }
  }
  // Short texts one by one: a search for a text's first byte is quicker than
  // any table over every byte of the line.
  for (uint32_t remaining = shortTexts_; remaining != 0; remaining &= remaining - 1) {
    size_t text = static_cast<size_t>(std::countr_zero(remaining));
    size_t position = line.find(texts_[text]);
    if (position != std::string_view::npos) record(matches, text, position);
  }
}

}  // namespace mdr
