#include "log/anchor_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace mdr {
namespace {

using Anchor = AnchorSearch::Anchor;
constexpr size_t kNone = std::string_view::npos;

// The answer find() must give, one byte and one anchor at a time.
size_t plainFind(const std::vector<char>& bytes, const std::vector<Anchor>& anchors, size_t from) {
  for (size_t at = from; at < bytes.size(); ++at)
    for (const Anchor& anchor : anchors)
      if (bytes[at] == anchor.first && at + anchor.distance < bytes.size() &&
          bytes[at + anchor.distance] == anchor.second)
        return at;
  return kNone;
}

// Every place find() stops at, from the start on. The bytes are a buffer of
// their own exact size, so that a read past the end is an error under the
// address sanitizer.
std::vector<size_t> everyFind(const AnchorSearch& search, const std::vector<char>& bytes,
                              size_t from = 0) {
  std::vector<size_t> found;
  for (size_t at = search.find(bytes.data(), from, bytes.size()); at != kNone;
       at = search.find(bytes.data(), at + 1, bytes.size()))
    found.push_back(at);
  return found;
}

std::vector<size_t> everyPlainFind(const std::vector<Anchor>& anchors,
                                   const std::vector<char>& bytes, size_t from = 0) {
  std::vector<size_t> found;
  for (size_t at = plainFind(bytes, anchors, from); at != kNone;
       at = plainFind(bytes, anchors, at + 1))
    found.push_back(at);
  return found;
}

TEST(AnchorSearch, FindsWhatAPlainSearchFinds) {
  std::mt19937 random(20261223);
  for (int round = 0; round < 3000; ++round) {
    // Few distinct bytes make anchors stand close together, many leave long
    // stretches without one; the bytes run over NUL and the high half.
    const unsigned kinds[] = {2, 5, 16, 256};
    unsigned kind = kinds[random() % 4];
    auto randomByte = [&] { return static_cast<char>(random() % kind); };
    std::vector<Anchor> anchors(1 + random() % 8);
    for (Anchor& anchor : anchors)
      anchor = {randomByte(), randomByte(), static_cast<uint8_t>(1 + random() % 24)};
    std::vector<char> bytes(random() % 8 == 0 ? random() % 5000 : random() % 300);
    for (char& byte : bytes) byte = randomByte();
    size_t from = bytes.empty() ? 0 : random() % bytes.size();

    AnchorSearch search(anchors);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(everyFind(search, bytes, from), everyPlainFind(anchors, bytes, from));
  }
}

TEST(AnchorSearch, FindsAnAnchorAtEveryPlace) {
  // The search tests 64 bytes at a time and the last ones one by one: each
  // size puts an anchor at, before and after those seams, and at the end.
  const size_t kSizes[] = {0, 1, 2, 15, 16, 17, 63, 64, 65, 66, 79, 80, 81, 127, 128, 129, 200};
  const std::vector<Anchor> kAnchorSets[] = {
      {{'l', 'n', 2}},        {{'\0', '\0', 1}},  // NUL bytes are bytes like any other
      {{'\xFF', '\x80', 15}}, {{'x', 'x', 1}, {'D', 'd', 5}},
      {{'Q', 'q', 40}},  // farther than a block
  };
  for (const std::vector<Anchor>& anchors : kAnchorSets) {
    AnchorSearch search(anchors);
    for (size_t size : kSizes) {
      for (const Anchor& anchor : anchors) {
        for (size_t at = 0; at < size; ++at) {
          std::vector<char> bytes(size, '.');
          bytes[at] = anchor.first;
          if (at + anchor.distance < size) bytes[at + anchor.distance] = anchor.second;
          SCOPED_TRACE(::testing::Message()
                       << "anchor " << int{anchor.first} << " at " << at << " of " << size);
          // An anchor cut off by the end is not there.
          EXPECT_EQ(everyFind(search, bytes), everyPlainFind(anchors, bytes));
          for (size_t from : {size_t{0}, at, at + 1})
            EXPECT_EQ(search.find(bytes.data(), from, size), plainFind(bytes, anchors, from));
        }
      }
    }
  }
}

TEST(AnchorSearch, FindsTheFirstOfMany) {
  // Anchors everywhere: the answer is always the very next place.
  std::vector<char> bytes(1000, 'a');
  std::vector<Anchor> anchors = {{'a', 'a', 1}, {'a', 'a', 7}};
  AnchorSearch search(anchors);
  std::vector<size_t> expected;
  for (size_t at = 0; at + 1 < bytes.size(); ++at) expected.push_back(at);
  EXPECT_EQ(everyFind(search, bytes), expected);
  // And none at all: no anchor, or no room for the second byte.
  EXPECT_EQ(AnchorSearch({}).find(bytes.data(), 0, bytes.size()), kNone);
  EXPECT_EQ(AnchorSearch({{'a', 'a', 255}}).find(bytes.data(), 0, 255), kNone);
  EXPECT_EQ(AnchorSearch({{'a', 'a', 255}}).find(bytes.data(), 0, 256), 0u);
}

}  // namespace
}  // namespace mdr
