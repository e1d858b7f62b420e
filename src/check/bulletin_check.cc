/*
 * Puts the calls handed to show() through two passes: the page writer draws them, and a separate
 * pass builds each column's text again to measure it against the column's width. The first error
 * thrown while drawing a call sets stopped_ and ends the drawing, but the measuring goes on. Cuts
 * and totals that grow too wide gather in columns_ and become findings only in finish(), so
 * finish() has to follow the last show(). checkLabels() needs no calls and reports at once.
 */
#include "check/bulletin_check.h"

#include "check/column_names.h"
#include "common/fatal.h"
#include "common/field_letters.h"
#include "draw/caller_row.h"
#include "draw/fit_cell.h"
#include "draw/summary_rows.h"

namespace mdr {

namespace {

// Drops the attributes: lengths and quoted texts in the findings are about characters alone.
std::string charactersOf(std::span<const Cell> cells) {
  std::string text;
  text.reserve(cells.size());
  for (const Cell& cell : cells) text += static_cast<char>(cell.character);
  return text;
}

}  // namespace

// Members are built in the order the class declares them, whatever the order here: out_ and
// drawing_ must stay declared before pages_, and texts_ before textContext_, since each context is
// made from them. Drawing and measuring have a buffer set each, so measuring a text leaves the
// page writer's buffers alone. columns_ has one entry per layout field, and one index serves both.
BulletinCheck::BulletinCheck(const Settings& settings, const ColumnLayout& layout,
                             const TextStores& stores, uint16_t tableWidth,
                             const ConfigCheck& config, Findings& findings)
    : settings_(settings),
      layout_(layout),
      stores_(stores),
      config_(config),
      findings_(findings),
      out_(settings),
      pages_(RowContext{settings, layout, stores, out_, drawing_}, tableWidth),
      textContext_{settings, layout, stores, out_, texts_},
      columns_(layout.fields().size()) {}

void BulletinCheck::add(Severity severity, std::optional<std::string> path,
                        std::optional<uint64_t> line, std::string message) {
  findings_.add({severity, FindingCode::kValueCut, std::move(path), line, std::move(message)});
}

// A field begins right after the two colour digits of the field before it: if those stand at
// position 4, the next field starts at 6. The start is held to the layout's length, where
// lineOfLayout() answers with the last CONFIG line.
std::optional<uint64_t> BulletinCheck::lineOfField(size_t index) const {
  const auto& fields = layout_.fields();
  size_t start = index == 0 ? 0 : fields[index - 1].colourPosition + 2;
  return config_.lineOfLayout(std::min(start, settings_.layout.size()));
}

// Adds to the error the configuration line it comes from and a hint, for the codes that can be
// traced to one. Other codes are reported without either.
void BulletinCheck::stop(const FatalError& error) {
  stopped_ = true;
  std::optional<uint64_t> line;
  std::string explanation;
  const auto& fields = layout_.fields();
  switch (error.code()) {
    case kHeightTooSmall:
      line = config_.lineOfKey("HEIGHT");
      explanation =
          "A page of that height has no line left for a call beside its header, its footer and "
          "the totals: raise HEIGHT, or set LABELS or TOTALS to NO.";
      break;
    case kInvalidFieldType:
      // The error carries only the letter, so the first column with that letter is named.
      for (size_t i = 0; i < fields.size(); ++i)
        if (static_cast<uint8_t>(fields[i].letter) == error.number()) {
          line = lineOfField(i);
          explanation = "That is " + columnName(fields[i], i) + ".";
          break;
        }
      break;
    case kBadColourCode:
      // The error's text is taken as the rest of the layout from the bad colour on, so its length
      // gives the position: 6 characters left of a layout of 20 put it at 14. A longer text would
      // make the unsigned subtraction wrap, and then no line is given.
      if (error.text().size() <= settings_.layout.size())
        line = config_.lineOfLayout(settings_.layout.size() - error.text().size());
      explanation = "The CONFIG field's colour is not two hexadecimal digits.";
      break;
    default:
      break;
  }
  config_.reportError(error, line, explanation);
}

void BulletinCheck::checkLabels() {
  const auto& fields = layout_.fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    const ColumnField& field = fields[i];
    int slot = labelSlot(field.letter);
    // A letter without a label has a negative slot, which must be caught before the cast to
    // size_t.
    const CellString* label = slot >= 0 ? stores_.labels.at(static_cast<size_t>(slot)) : nullptr;
    if (label == nullptr) continue;
    // The labels row may run into the column's blanks, so a label is measured against span(): one
    // of 12 characters over a span of 8 is reported with its first 8.
    if (settings_.labels && label->size() > field.span()) {
      std::string text = charactersOf(*label);
      add(Severity::kWarning, config_.path(), config_.lineOfLabel(slot),
          "the label " + quoted(text) + " of " + columnName(field, i) + " is " +
              std::to_string(text.size()) + " characters, and the column with its blanks spans " +
              std::to_string(field.span()) + ": the labels row shows " +
              quoted(text.substr(0, field.span())));
    }
  }
  // The heading label also names the totals row, where it gets only the column's width without the
  // blanks; a label that fits the labels row can still be cut here.
  const CellString* heading = stores_.labels.at(kHeadingLabelSlot);
  if (!settings_.totals || heading == nullptr) return;
  for (size_t i = 0; i < fields.size(); ++i) {
    const ColumnField& field = fields[i];
    if (fieldLetter(field.letter).total != TotalText::kHeading || heading->size() <= field.width)
      continue;
    CellString fitted;
    // The colour 0x07 has no effect on the message, since charactersOf() keeps only the
    // characters.
    add(Severity::kWarning, config_.path(),
        config_.lineOfLabel(static_cast<int>(kHeadingLabelSlot)),
        "the label of Z, " + quoted(charactersOf(*heading)) + ", names the totals row in " +
            columnName(field, i) + ", and is " + std::to_string(heading->size()) +
            " characters: the totals row shows " +
            quoted(charactersOf(fittedCells(*heading, field.width, field.align, 0x07, fitted))));
  }
}

// The call is counted first, because checkColumns() passes shown_ on as the row's number and the
// page arithmetic below needs this call included.
void BulletinCheck::show(const CallerRecord& call, const std::string& path, uint64_t line) {
  ++shown_;
  if (!stopped_) {
    try {
      pages_.show(call);
    } catch (const FatalError& error) {
      stop(error);
    }
  }
  checkColumns(call, path, line);
  if (!settings_.totals) return;
  // The call has to be in the totals before the page it completes is checked.
  totals_.add(call, minutesOnline(call));
  // With 20 rows to a page, calls 20 and 40 complete pages 1 and 2. A count below 1 is kept out of
  // the division.
  const int rows = pages_.rowsOnPage(true);
  if (rows >= 1 && shown_ % static_cast<uint32_t>(rows) == 0)
    checkTotals(shown_ / static_cast<uint32_t>(rows));
}

void BulletinCheck::checkColumns(const CallerRecord& call, const std::string& path, uint64_t line) {
  const auto& fields = layout_.fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    const ColumnField& field = fields[i];
    Column& column = columns_[i];
    // A column of width 0 is not measured, and one that has thrown once is left out for the rest
    // of the run.
    if (field.width == 0 || column.unreadable) continue;
    try {
      const Attribute colour = layout_.colourOf(field);
      const ColumnText text = columnText(textContext_, call, shown_, field.letter, colour);
      if (text.cells.size() <= field.width) continue;
      std::string value = charactersOf(text.cells);
      // A value already listed only raises its count; the finding keeps the path and line of the
      // first call that had it.
      if (auto at = column.cutAt.find(value); at != column.cutAt.end()) {
        ++column.cuts[at->second].calls;
      } else if (column.cuts.size() < kCutsListed) {
        CellString fitted;
        std::string shown =
            charactersOf(fittedCells(text.cells, field.width, field.align, text.colour, fitted));
        // The index is the size before the push, and emplace copies the value that the next line
        // moves away, so these two lines cannot change places.
        column.cutAt.emplace(value, column.cuts.size());
        column.cuts.push_back({std::move(value), std::move(shown), path, line, 1});
      } else {
        // Once the list is full this counts calls, not distinct values: the same unlisted value
        // met twice adds 2.
        ++column.otherCuts;
      }
    } catch (const FatalError&) {
      column.unreadable = true;  // mdr's error, told where the first row is drawn
    }
  }
}

// Works out the totals as they stand at the end of a page. A column keeps the first page and
// figure that were too wide and is skipped from then on.
void BulletinCheck::checkTotals(uint32_t page) {
  PageState state;
  state.shownCount = shown_;
  const auto& fields = layout_.fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    Column& column = columns_[i];
    if (column.totalTooWideOnPage) continue;
    std::optional<ShortText> figure =
        totalFigure(stores_, totals_, state, fieldLetter(fields[i].letter));
    if (!figure || !totalTooWide(figure->view(), fields[i].width)) continue;
    column.totalTooWideOnPage = page;
    column.total = std::string(figure->view());
  }
}

void BulletinCheck::drawEmptyBulletin() {
  try {
    pages_.drawEmptyBulletin();
  } catch (const FatalError& error) {
    stop(error);
  }
}

void BulletinCheck::finish() {
  if (!stopped_) {
    try {
      pages_.finish();
    } catch (const FatalError& error) {
      stop(error);
    }
  }
  // Full pages were checked in show(), which leaves a last page that is partly filled: 45 calls at
  // 20 rows leave 5 over, on page 45 / 20 + 1 = 3.
  const int rows = pages_.rowsOnPage(true);
  if (settings_.totals && shown_ > 0 && rows >= 1 && shown_ % static_cast<uint32_t>(rows) != 0)
    checkTotals(shown_ / static_cast<uint32_t>(rows) + 1);
  reportColumns();
  // Errors of the layout that come up only when a row is drawn have not been met if no call was
  // shown, so they are looked for separately.
  if (shown_ == 0) reportUnshownErrors();
}

// Goes by layout order, and within a column by the order in which the cut values were first met.
// Listed cuts point to the call in its log; the two summaries point to the column's CONFIG line.
void BulletinCheck::reportColumns() {
  const auto& fields = layout_.fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    const ColumnField& field = fields[i];
    const Column& column = columns_[i];
    for (const Cut& cut : column.cuts)
      add(Severity::kWarning, cut.path, cut.line,
          columnName(field, i) + " shows " + quoted(cut.shown) + " of " + quoted(cut.text) + " (" +
              std::to_string(cut.text.size()) + " characters)" +
              (cut.calls > 1 ? ", in " + std::to_string(cut.calls) + " calls" : ""));
    if (column.otherCuts > 0)
      add(Severity::kWarning, config_.path(), lineOfField(i),
          columnName(field, i) + " cuts other values too, in " + std::to_string(column.otherCuts) +
              " more calls");
    if (column.totalTooWideOnPage)
      add(Severity::kWarning, config_.path(), lineOfField(i),
          "the total of " + columnName(field, i) + " reaches " + quoted(column.total) +
              " on page " + std::to_string(*column.totalTooWideOnPage) +
              ", too wide for the column: the totals row shows " +
              quoted(std::string(field.width, '*')) + " from there on");
  }
}

// A layout that mdr cannot draw a row of stops it only on a day with a call.
void BulletinCheck::reportUnshownErrors() {
  // Stops at the first column with an error, and tests a column's colour before its letter. It is
  // a warning, because the error waits for a call.
  const auto& fields = layout_.fields();
  for (size_t i = 0; i < fields.size(); ++i) {
    std::optional<FatalError> error;
    try {
      // Called only for the error it may throw.
      layout_.colourOf(fields[i]);
      if (fieldLetter(fields[i].letter).row == RowText::kNone)
        error = FatalError::invalidFieldType(fields[i].letter);
    } catch (const FatalError& bad) {
      error = bad;
    }
    if (!error) continue;
    findings_.add({Severity::kWarning, FindingCode::kMdrError, config_.path(), lineOfField(i),
                   "mdr will stop with error " + std::to_string(-error->code()) +
                       " as soon as it shows a call, and today it shows none: " +
                       mdrMessage(*error) + " That is " + columnName(fields[i], i) + "."});
    return;
  }
}

}  // namespace mdr
