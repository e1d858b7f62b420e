/*
 * Checks on random boards and calls that drawing can be split without changing a byte. One test
 * sets a second page writer where the first stands part way, with its rendition and sums, and
 * compares what both write from there. The other draws batches with two drawers, takes each where
 * it fits, shows the calls in place where it does not, and compares the bulletins with those of a
 * plain writer. The seeds are fixed, so a failing round fails again.
 */
#include "draw/batch_drawer.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/colour_code.h"
#include "layout/column_layout.h"

namespace mdr {
namespace {

// Every field letter there is, in colours that change from column to
// column, some of them the context's, and texts of every kind; the last has
// no colour of its own but the background of blanks, so that where a row
// leaves the terminal depends on where it found it.
constexpr const char* kLayouts[] = {
    "V4R03W2R0B1A16L0FC5R0AH5R02N5L0DJ6L05K2R0EL2R0ET2R0Ca2R06d1C0BU7L09",
    "A20L00B8C1FD7R07E6R4EF7L70G10L0AI4Z02M6R0CO3R05P3L0DQ12L0ER12R03S12L8F",
    "V3R07W2R07A28L0FC5R07I5R07K2R0Ad2R07m3L07U2L07",
    "A20L00B8L10",
};

struct Board {
  Board(std::mt19937& random, const char* layoutText) {
    settings.layout = layoutText;
    settings.height = static_cast<int16_t>(8 + random() % 20);
    settings.totals = random() % 2;
    settings.labels = random() % 2;
    settings.fancy = random() % 3 != 0;
    settings.ansiCr = random() % 4 != 0;
    settings.zeroColour = random() % 2 ? int16_t{0x88} : int16_t{-1};
    settings.lastUploadColour = random() % 2 ? int16_t{0x2F} : int16_t{-1};
    // The last layout has no colour of its own, so its borders are given none either.
    if (settings.layout == kLayouts[std::size(kLayouts) - 1])
      settings.outsideColour = settings.insideColour = kContextColour;
    fillDefaults(settings);
    // These texts match what randomCalls() deals out: levels 10 and -1, speed 0, outcomes A and G
    // (slots 0 and 6) and custom counters 0 and 3. Change one side only and the lookups stop
    // finding them.
    stores.levels.entries.push_back({10, toCellString("Guest", kContextColour)});
    stores.levels.entries.push_back({-1, colourCodedCells("@0ANew")});
    stores.speeds.entries.push_back({0, colourCodedCells("@0FLocal")});
    stores.events.slots[0] = toCellString("Normal", kContextColour);
    stores.events.slots[6] = colourCodedCells("@0CCarrier");
    stores.custom[0].search = "Message";
    stores.custom[3].search = "Chat";
    stores.custom[3].shownWhenCounted = colourCodedCells("@0B*");
    stores.custom[3].shownWhenZero = toCellString(" ", kContextColour);
    layout.emplace(settings.layout);
    width = static_cast<uint16_t>(layout->totalWidth());
  }
  // The text must start with a full code: "@0ANew" splits into 0x0A and "New", and fewer than
  // three characters make substr() throw.
  static CellString colourCodedCells(const std::string& text) {
    // "@0A" and the like: the text after the colour code, in that colour.
    return toCellString(text.substr(3),
                        static_cast<Attribute>(std::stoi(text.substr(1, 2), nullptr, 16)));
  }

  Settings settings;
  TextStores stores;
  std::optional<ColumnLayout> layout;
  uint16_t width = 0;
};

// Streams and a page writer on a board's settings.
struct Writer {
  // `pages` is optional so that it can be built after the streams are open. Being declared last,
  // it is also destroyed before the streams and buffers it draws with.
  explicit Writer(const Board& board) : out(board.settings) {
    out.openInMemory();
    pages.emplace(RowContext{board.settings, *board.layout, board.stores, out, buffers},
                  board.width);
  }
  std::string bytes() const { return out.ansiText() + "|" + out.asciiText(); }

  OutputStreams out;
  RowBuffers buffers;
  std::optional<PageWriter> pages;
};

std::vector<CallerRecord> randomCalls(std::mt19937& random, size_t count) {
  std::vector<CallerRecord> calls;
  for (size_t i = 0; i < count; ++i) {
    CallerRecord call = startOfRunRecord(static_cast<uint8_t>(1 + random() % 16));
    call.name.assignShown(random() % 9 ? "Caller " + std::to_string(random() % 3000) : "");
    call.alias.assignShown(random() % 2 ? "Ace" : "");
    call.onHour = static_cast<uint16_t>(random() % 24);
    call.onMin = static_cast<uint16_t>(random() % 60);
    call.offHour = random() % 5 ? static_cast<uint16_t>(random() % 24) : kNoLogoff;
    call.offMin = static_cast<uint16_t>(random() % 60);
    // About a quarter of the calls get -1, a third of the rest 10, which is another quarter, and
    // the other half a level from 0 to 299.
    call.level = static_cast<int16_t>(random() % 4 == 0   ? -1
                                      : random() % 3 == 0 ? 10
                                                          : random() % 300);
    call.baud = random() % 5 == 0 ? 0 : 2400;
    call.dlCount = static_cast<uint8_t>(random() % 3);
    call.ulCount = static_cast<uint8_t>(random() % 2);
    call.pageCount = static_cast<uint8_t>(random() % 2);
    call.enteredCount = static_cast<uint8_t>(random() % 4);
    call.customHits[0] = static_cast<uint8_t>(random() % 3);
    call.customHits[3] = static_cast<uint8_t>(random() % 2);
    call.outcome = random() % 2 ? 'A' : 'G';
    call.lastWasUpload = random() % 2;
    call.dlFile.assignShown(random() % 2 ? "TETRIS.ZIP" : "");
    call.ulFile.assignShown(random() % 2 ? "NEWS.TXT" : "");
    // Kept in step with the flag, so the last file is one of the two names above.
    call.lastFile.assignShown(call.lastWasUpload ? call.ulFile.view() : call.dlFile.view());
    call.day = static_cast<uint8_t>(1 + random() % 28);
    call.month = 12;
    call.year = 2026;
    calls.push_back(call);
  }
  return calls;
}

TEST(PageWriter, ResumedAfterSomeCallsItGoesOnAsTheWriterThatShowedThem) {
  std::mt19937 random(2212);
  for (int round = 0; round < 150; ++round) {
    Board board(random, kLayouts[round % std::size(kLayouts)]);
    Writer whole(board);
    if (whole.pages->rowsPerPage() < 1) continue;
    const std::vector<CallerRecord> calls = randomCalls(random, random() % 80);
    // Both ends are possible: a cut of 0 resumes before the first call, and a cut at the end
    // leaves only finish() to write.
    const size_t cut = calls.empty() ? 0 : random() % (calls.size() + 1);
    TotalsTable totals;
    for (size_t i = 0; i < cut; ++i) {
      whole.pages->show(calls[i]);
      // Sums are kept beside the writer, since resumeAfter() needs those of exactly the calls
      // before the cut.
      PageWriter::addToTotals(totals, calls[i]);
    }
    const size_t before = whole.out.ansiText().size(), beforeAscii = whole.out.asciiText().size();
    Writer resumed(board);
    // The new streams have to begin in the rendition the others reached, or the first colour
    // change could be written differently.
    resumed.out.restartFrom(whole.out.colour());
    resumed.pages->resumeAfter(static_cast<uint32_t>(cut), totals);
    for (size_t i = cut; i < calls.size(); ++i) {
      whole.pages->show(calls[i]);
      resumed.pages->show(calls[i]);
    }
    whole.pages->finish();
    resumed.pages->finish();
    ASSERT_EQ(resumed.out.ansiText(), whole.out.ansiText().substr(before))
        << "round " << round << ", resumed after " << cut << " of " << calls.size();
    ASSERT_EQ(resumed.out.asciiText(), whole.out.asciiText().substr(beforeAscii)) << round;
  }
}

// What a feed with drawers does: the calls in batches, each drawn from the
// last call of the one before and the sums before that, taken where it fits.
TEST(BatchDrawer, BatchesDrawnAheadAreWhatShowingTheCallsWrites) {
  std::mt19937 random(1226);
  size_t batches = 0, taken = 0;
  for (int round = 0; round < 150; ++round) {
    Board board(random, kLayouts[round % std::size(kLayouts)]);
    Writer plain(board), paged(board);
    if (plain.pages->rowsPerPage() < 1) continue;
    const std::vector<CallerRecord> calls = randomCalls(random, random() % 300);
    for (const CallerRecord& call : calls) plain.pages->show(call);
    plain.pages->finish();

    // Two drawers, as the feed deals the batches to them in turn.
    BatchDrawer first(paged.pages->rows(), board.width), second(paged.pages->rows(), board.width);
    // Built on the paged writer's rows, the drawers use its settings, layout and texts but write
    // to their own streams and buffers.
    BatchDrawer* drawers[] = {&first, &second};
    TotalsTable totals, beforeLast;
    for (size_t start = 0, number = 0; start < calls.size(); ++number) {
      const size_t size = std::min<size_t>(1 + random() % 40, calls.size() - start);
      std::span<const CallerRecord> batch(calls.data() + start, size);
      DrawnShows drawn;
      // A batch that starts at call 40 gets calls[39] as the previous call and the sums of calls 0
      // to 38.
      drawers[number % 2]->draw(static_cast<uint32_t>(start),
                                start > 0 ? &calls[start - 1] : nullptr, beforeLast, batch, drawn);
      ++batches;
      if (paged.pages->showDrawn(drawn)) {
        ++taken;
      } else {
        for (const CallerRecord& call : batch) paged.pages->show(call);
      }
      for (const CallerRecord& call : batch) {
        // Copied before the call is added, so after the loop it lacks just the batch's last call.
        // This runs whichever way the batch was shown.
        beforeLast = totals;
        PageWriter::addToTotals(totals, call);
      }
      start += size;
    }
    paged.pages->finish();
    ASSERT_EQ(paged.bytes(), plain.bytes()) << "round " << round;
  }
  // Most batches fit where they are taken, but not all.
  EXPECT_GT(taken, batches / 2);
  // If every batch fitted, showing the calls in place would go untested.
  EXPECT_LT(taken, batches);
}

}  // namespace
}  // namespace mdr
