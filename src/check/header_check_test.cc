/*
 * Runs headers through the real classifier and parser, then checks what dateNotRead and nameOffset
 * say about the result. take prepares a record with known old values and lets takeHeader write
 * over it, so a part that the header fails to give shows up in the message with its old value. The
 * tables pair a header with a piece of the expected message, or with a null pointer where no
 * message may come.
 */
#include "check/header_check.h"

#include <gtest/gtest.h>

#include "log/log_parser.h"

namespace mdr {
namespace {

// The header as the parser takes it over a slot whose call before it was of
// 21 November 2026 at 07:15.
struct Taken {
  CallerRecord record;
  // Kept beside the record because nameOffset needs the same mark that takeHeader used.
  HeaderMark mark;
};
// The old values must be set before takeHeader runs, since it leaves the parts it cannot read
// alone. Day 21 and month 11 differ from the 22 and 12 of most headers, so a kept value is easy to
// tell from a read one.
Taken take(std::string_view line) {
  Taken taken{startOfRunRecord(1), {}};
  taken.record.day = 21;
  taken.record.month = 11;
  taken.record.year = 2026;
  taken.record.onHour = 7;
  taken.record.onMin = 15;
  taken.mark = LineClassifier().findHeader(line);
  takeHeader(line, taken.mark, taken.record);
  return taken;
}

// A header with several problems appears once for each phrase expected, as "2026-12-22" does three
// times. The February rows turn on the leap year: 2028 has a 29th and 2027 has not.
TEST(HeaderCheck, DatesAndTimesNotReadAsWritten) {
  const struct {
    const char* header;
    const char* says;  // a part of the message, or nothing when all is read
  } cases[] = {
      {"22-Dec-26 14:05  Ada online at 2400", nullptr},
      {"22-Dec-2026 14:05  Ada online at 2400", nullptr},
      {"22-Dec-126 14:05  Ada online at 2400", nullptr},
      {"22-DEC-26 14:05  Ada online at 2400",
       "the month \"DEC\" is not one of Jan, Feb, ... Dec, written so: the call keeps month 11"},
      {"22/12/26 14:05  Ada online at 2400",
       "no \"-\" follows the day, so neither the month nor the year is read: the call keeps month "
       "11 and year 2026"},
      {"2026-12-22 14:05  Ada online at 2400", "the day 2026 is read as 234"},
      {"2026-12-22 14:05  Ada online at 2400", "the month \"12-\" is not one of"},
      {"2026-12-22 14:05  Ada online at 2400", "no year is read after the month"},
      {"32-Dec-26 14:05  Ada online at 2400",
       "December 2026 has no day 32: the date is shown as it stands, 2026-12-32"},
      {"29-Feb-28 14:05  Ada online at 2400", nullptr},
      {"29-Feb-27 14:05  Ada online at 2400", "February 2027 has no day 29"},
      {"Dec-22-26 14:05  Ada online at 2400",
       "the line does not begin with a day, so neither the day, the month nor the year is read: "
       "the call keeps day 21, month 11 and year 2026"},
      {"22-Dec-26 14.05  Ada online at 2400", "no minute is read after the hour"},
      {"22-Dec-26 xx:05  Ada online at 2400",
       "the time (the line's second word) is not read as hour:minute: the call keeps the time "
       " 7:15"},
      {"22-Dec-26 25:61  Ada online at 2400", "25:61 is not a time of day"},
  };
  for (const auto& c : cases) {
    Taken taken = take(c.header);
    // The last argument is true because the values take sets stand for an earlier call in the log.
    std::optional<std::string> message = dateNotRead(c.header, taken.record, true);
    if (c.says == nullptr) {
      EXPECT_FALSE(message) << c.header << ": " << message.value_or("");
      continue;
    }
    // Must stop the test on a missing message, as the next line dereferences it.
    ASSERT_TRUE(message) << c.header;
    EXPECT_NE(message->find(c.says), std::string::npos) << *message;
  }
  // Without a call before it, the gaps keep what the slot starts with.
  CallerRecord first = startOfRunRecord(1);
  const char* line = "22-DEC-26 14:05  Ada online at 2400";
  takeHeader(line, LineClassifier().findHeader(line), first);
  // "DEC" is not read as a month, so the record keeps its starting month 0, and false selects the
  // "gets" wording.
  EXPECT_NE(dateNotRead(line, first, false)->find("gets month 0, as no call came before it"),
            std::string::npos);
}

// The rows shift the name against the 18th character. With one blank after "22-Dec-26 14:05" the
// name starts at the 17th, so "A" is lost; after "2-Dec-26 4:05" it starts at the 15th, so "Ada "
// is lost; with seconds in the time, the 18th is their last digit, which gives "0 Ada". The
// literal with \x01 is split because the escape would otherwise take the "Ada" after it as more
// hex digits.
TEST(HeaderCheck, NamesTakenFromTheMiddleOfAWord) {
  const struct {
    const char* header;
    const char* says;
  } cases[] = {
      {"22-Dec-26 14:05  Ada Lovelace online at 2400", nullptr},
      {"22-Dec-2026 14:05  Ada Lovelace online at 2400", nullptr},
      {"22-Dec-26 14:05   Ada Lovelace online at 2400", nullptr},
      {"22-Dec-26 14:05 Ada Lovelace online at 2400",
       "the header names \"Ada Lovelace\", and the bulletin shows \"da Lovelace\", which loses "
       "\"A\""},
      {"2-Dec-26 14:05  Ada Lovelace online at 2400",
       "\"Ada Lovelace\", and the bulletin shows \"da Lovelace\", which loses \"A\""},
      {"2-Dec-26 4:05 Ada Lovelace online at 2400",
       "\"Ada Lovelace\", and the bulletin shows \"Lovelace\", which loses \"Ada \""},
      {"22-Dec-26 14:05:30 Ada online at 2400", "the bulletin shows \"0 Ada\""},
      {"22-Dec-26 14:05  \x01"
       "Ada online at 2400",
       nullptr},
      {"2-Dec-26 4:05 Ada online at 2400",
       "the name \"Ada\" ends before the line's 18th character, where mdr begins a name: the call "
       "has no name"},
      {"22-Dec-26 14:05  online at 2400", nullptr},
  };
  for (const auto& c : cases) {
    Taken taken = take(c.header);
    // The mark and the record come from the same call of take, so the name compared is the one the
    // parser stored for this header.
    std::optional<std::string> message = nameOffset(c.header, taken.mark, taken.record);
    if (c.says == nullptr) {
      EXPECT_FALSE(message) << c.header << ": " << message.value_or("");
      continue;
    }
    ASSERT_TRUE(message) << c.header;
    EXPECT_NE(message->find(c.says), std::string::npos) << *message;
  }
}

}  // namespace
}  // namespace mdr
