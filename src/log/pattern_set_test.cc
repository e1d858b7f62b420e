#include "log/pattern_set.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mdr {
namespace {

// The line is copied to a buffer of its own exact size, so that a read past
// its end is an error under the address sanitizer; each text's answer must be
// what a search for that text alone gives.
void expectPlainSearch(const std::vector<std::string>& texts, std::string_view line) {
  PatternSet set(texts);
  std::vector<char> bytes(line.begin(), line.end());
  PatternSet::Matches matches;
  set.scan(std::string_view(bytes.data(), bytes.size()), matches);
  ASSERT_LE(texts.size(), PatternSet::kMaxPatterns);
  for (size_t i = 0; i < texts.size(); ++i) {
    size_t expected = line.find(texts[i]);
    bool found = (matches.found >> i) & 1;
    auto where = [&] {
      return "text " + std::to_string(i) + " " + ::testing::PrintToString(texts[i]) + " in " +
             ::testing::PrintToString(line);
    };
    ASSERT_EQ(found, expected != std::string_view::npos) << where();
    if (found) {
      ASSERT_EQ(matches.first[i], expected) << where();
    }
  }
  if (texts.size() < PatternSet::kMaxPatterns) {
    EXPECT_EQ(matches.found >> texts.size(), 0u);  // no bit for a text not there
  }
}

TEST(PatternSet, FindsWhatASearchForEachTextFinds) {
  std::mt19937 random(20261224);
  for (int round = 0; round < 3000; ++round) {
    // Few distinct bytes make the texts occur, overlap and repeat; the bytes
    // run over NUL and the high half.
    const unsigned kinds[] = {2, 4, 27, 256};
    unsigned kind = kinds[random() % 4];
    auto randomText = [&](size_t length) {
      std::string text(length, '\0');
      for (char& byte : text)
        byte = static_cast<char>(kind == 27 ? (random() % 27 == 0 ? ' ' : 'a' + random() % 26)
                                            : random() % kind);
      return text;
    };
    // Lengths on both sides of those that change how a text is found: below
    // 7 one by one, from 7 through samples, compared in words up to 16.
    const size_t kLengths[] = {0, 1, 3, 4, 6, 7, 8, 9, 15, 16, 17, 24, 40};
    std::vector<std::string> texts(1 + random() % PatternSet::kMaxPatterns);
    for (std::string& text : texts) text = randomText(kLengths[random() % std::size(kLengths)]);
    if (random() % 4 == 0) texts[random() % texts.size()] = texts[0];  // the same text twice

    // The line holds some of the texts, whole or cut short, at its start, at
    // its end and between random bytes; now and then it is 10 KB long.
    std::string line;
    size_t pieces = random() % 12;
    for (size_t i = 0; i < pieces; ++i) {
      if (random() % 2) {
        const std::string& text = texts[random() % texts.size()];
        line += random() % 4 ? text : text.substr(0, text.size() / 2);
      } else {
        line += randomText(random() % 20);
      }
    }
    if (random() % 50 == 0) line = randomText(10000) + line + randomText(3);

    SCOPED_TRACE("round " + std::to_string(round));
    expectPlainSearch(texts, line);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(PatternSet, FindsTextsAtTheEdgesOfTheLine) {
  const std::vector<std::string> kTexts = {
      "level =",
      "ser offline",
      "entered on board",
      "ab",
      std::string(1, '\0'),
      "Download-",
      "abcdefghijklmnopq",
      "",
      std::string("x\0\xFFy\x80zz", 7),
  };
  const std::string kLines[] = {
      "",
      "l",
      "level",
      "level =",
      "level =level =",
      "xlevel =",
      "ser offlin",
      "User offline (Carrier lost)\r\n",
      "Message entered on board",
      "entered on boar",
      "b a ab",
      std::string("x\0\xFFy\x80zz", 7),
      std::string("..x\0\xFFy\x80z", 8),
      std::string("abc\0def", 7),
      "abcdefghijklmnopq",
      "abcdefghijklmnop",
      std::string(300, 'a') + "abcdefghijklmnopq",
      std::string(10000, ' ') + "Download-",
  };
  for (const std::string& line : kLines) expectPlainSearch(kTexts, line);
}

TEST(PatternSet, TakesAtMost32Texts) {
  std::vector<std::string> texts(PatternSet::kMaxPatterns, "abcdefg");
  texts.back() = "last text";
  expectPlainSearch(texts, "the last text");
  texts.push_back("one more");
  EXPECT_THROW(PatternSet{texts}, std::invalid_argument);
}

}  // namespace
}  // namespace mdr
