/*
 * Builds the phrase by which findings name a column. columnName() looks up the column's letter,
 * and whatItShows() turns that entry into words, with the letter itself as a last resort for
 * counters that have no wording.
 */
#include "check/column_names.h"

#include "common/field_letters.h"

namespace mdr {

namespace {

// The 24- and 12-hour forms of a time share one wording.
std::string whatItShows(const FieldLetter& letter, char character) {
  switch (letter.row) {
    case RowText::kNone:
      return "no field";
    case RowText::kName:
      return "the caller's name";
    case RowText::kAlias:
      return "the alias";
    case RowText::kLogon24:
    case RowText::kLogon12:
      return "the logon time";
    case RowText::kLogoff24:
    case RowText::kLogoff12:
      return "the logoff time";
    case RowText::kDate:
      return "the date";
    case RowText::kLevel:
      return "the security level";
    case RowText::kLevelText:
      return "the $LEVEL text";
    case RowText::kRate:
      return "the connect rate";
    case RowText::kRateText:
      return "the $SPEED text";
    case RowText::kPaged:
      return "whether the SysOp was paged";
    case RowText::kDownloadFile:
      return "the last download";
    case RowText::kUploadFile:
      return "the last upload";
    case RowText::kLastFile:
      return "the last file";
    case RowText::kOutcome:
      return "the $EVENT text";
    case RowText::kRowNumber:
      return "the row number";
    case RowText::kNode:
      return "the node";
    case RowText::kTally:
      // Tally columns share one row kind, so the tally tells them apart. One without a wording of
      // its own is named by its letter: K would read "counter K" if its tally were not listed
      // here.
      switch (letter.tally) {
        case kTallyMinutes:
          return "the time online";
        case kTallyDownloads:
          return "downloads";
        case kTallyUploads:
          return "uploads";
        case kTallyPages:
          return "SysOp pages";
        case kTallyEntered:
          return "messages entered";
        default:
          return std::string("counter ") + character;
      }
  }
  // Reached only by a row value outside the cases above; the switch has no default, so a compiler
  // can warn when a new RowText is not handled.
  return "no field";
}

}  // namespace

// The index counts from 0 and the report from 1, so index 2 gives "column 3".
std::string columnName(const ColumnField& field, size_t index) {
  return "column " + std::to_string(index + 1) + " (" + std::string(1, field.letter) + ", " +
         whatItShows(fieldLetter(field.letter), field.letter) + ", " + std::to_string(field.width) +
         " wide)";
}

}  // namespace mdr
