// The field letters of the CONFIG string in one table: for each letter, how a
// caller row makes its text, what the totals row shows under it, whether it is
// a count (a count of 0 takes the zero colour), and its $LABEL slot. The rows,
// the label store and the totals all read it, so a new letter is a line here
// and, for a new kind of text, a case where the caller row makes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/caller_record.h"

namespace mdr {

// The figures a call brings to the totals row, each summed over the calls
// shown: the indexes of TotalsTable::sums.
enum Tally : uint8_t {
  kTallyMinutes,  // minutes online, shown as hours:minutes
  kTallyDownloads,
  kTallyUploads,
  kTallyPages,
  kTallyEntered,
  kTallyCustomA,  // the custom counters a..z follow one another
  kTallies = kTallyCustomA + 26,
};

// What one call adds to `tally`. The call's minutes online are worked out by
// the caller, once a call.
constexpr uint32_t callTally(const CallerRecord& call, size_t tally, uint16_t minutesOnline) {
  switch (tally) {
    case kTallyMinutes:
      return minutesOnline;
    case kTallyDownloads:
      return call.dlCount;
    case kTallyUploads:
      return call.ulCount;
    case kTallyPages:
      return call.pageCount;
    case kTallyEntered:
      return call.enteredCount;
    default:
      return call.customHits[tally - kTallyCustomA];
  }
}

// How a caller row makes a column's text.
enum class RowText : uint8_t {
  kNone,  // not a field letter: the first caller row stops the run with error 9
  kName,
  kAlias,
  kLogon24,
  kLogon12,
  kLogoff24,  // empty when no logoff time was read
  kLogoff12,
  kDate,
  kLevel,
  kLevelText,  // the $LEVEL text of the level, else as kLevel
  kRate,
  kRateText,  // the $SPEED text of the rate, else as kRate
  kPaged,     // "Yes" or "No"
  kDownloadFile,
  kUploadFile,
  kLastFile,  // in LASTULC when it was an upload
  kOutcome,   // the $EVENT text of the outcome letter
  kRowNumber,
  kNode,
  // The call's figure of the letter's tally; a custom counter with display
  // texts shows one of them instead.
  kTally,
};

// What the totals row shows under a column.
enum class TotalText : uint8_t {
  kBlank,
  kHeading,  // the $LABEL text of key Z, which names the row
  // The sum of the letter's tally; blank for a custom counter with display texts.
  kTally,
  kCallsShown,  // counted by the run as it shows the calls
};

struct FieldLetter {
  RowText row = RowText::kNone;
  TotalText total = TotalText::kBlank;
  uint8_t tally = 0;      // for kTally
  bool count = false;     // a figure of 0 takes the zero colour
  int8_t labelSlot = -1;  // A..Z are the slots 0..25 and a..z 26..51
};

inline constexpr std::array<FieldLetter, 256> kFieldLetters = [] {
  struct Entry {
    char letter;
    RowText row;
    TotalText total = TotalText::kBlank;
    uint8_t tally = 0;
    bool count = false;
  };
  constexpr bool kCount = true;
  const Entry fields[] = {
      {'A', RowText::kName, TotalText::kHeading},
      {'B', RowText::kAlias},
      {'C', RowText::kLogon24},
      {'D', RowText::kLogon12},
      {'E', RowText::kLogoff24},
      {'F', RowText::kLogoff12},
      {'G', RowText::kDate},
      {'H', RowText::kTally, TotalText::kTally, kTallyMinutes},
      {'I', RowText::kLevel},
      {'J', RowText::kLevelText},
      {'K', RowText::kTally, TotalText::kTally, kTallyDownloads, kCount},
      {'L', RowText::kTally, TotalText::kTally, kTallyUploads, kCount},
      {'M', RowText::kRate},
      {'N', RowText::kRateText},
      {'O', RowText::kTally, TotalText::kTally, kTallyPages, kCount},
      {'P', RowText::kPaged},
      {'Q', RowText::kDownloadFile},
      {'R', RowText::kUploadFile},
      {'S', RowText::kLastFile},
      {'T', RowText::kTally, TotalText::kTally, kTallyEntered, kCount},
      {'U', RowText::kOutcome},
      {'V', RowText::kRowNumber, TotalText::kCallsShown},
      {'W', RowText::kNode},
  };
  std::array<FieldLetter, 256> table{};
  for (const Entry& field : fields)
    table[static_cast<unsigned char>(field.letter)] = {field.row, field.total, field.tally,
                                                       field.count};
  for (int k = 0; k < 26; ++k)
    table[static_cast<size_t>('a' + k)] = {RowText::kTally, TotalText::kTally,
                                           static_cast<uint8_t>(kTallyCustomA + k), kCount};
  // X, Y and Z show nothing but have labels: Z's names the totals row.
  for (int k = 0; k < 26; ++k) {
    table[static_cast<size_t>('A' + k)].labelSlot = static_cast<int8_t>(k);
    table[static_cast<size_t>('a' + k)].labelSlot = static_cast<int8_t>(26 + k);
  }
  return table;
}();

constexpr const FieldLetter& fieldLetter(char letter) {
  return kFieldLetters[static_cast<unsigned char>(letter)];
}

// The $LABEL slot of a letter, or -1 for a character that has none.
constexpr int labelSlot(char letter) {
  return fieldLetter(letter).labelSlot;
}

// The label that names the totals row, where A's total would stand.
inline constexpr size_t kHeadingLabelSlot = static_cast<size_t>(labelSlot('Z'));

// Whether a tally is one of the custom counters.
constexpr bool isCustomTally(size_t tally) {
  return tally >= kTallyCustomA && tally < kTallies;
}

}  // namespace mdr
