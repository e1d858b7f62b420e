// The hot paths of writing bulletins, each alone: the colour step, a cell text
// through the encoder, fitting a text into its column, and whole rows.
#include <benchmark/benchmark.h>

#include "common/settings.h"
#include "draw/caller_row.h"
#include "draw/fit_cell.h"
#include "draw/summary_rows.h"
#include "layout/column_layout.h"
#include "output/colour_encoder.h"
#include "output/output_streams.h"

namespace mdr {
namespace {

// The colour state outlives the iterations, so each step starts from the attribute before it.
// Neighbours in the list differ, and so do its last and first, 0x0B and 0x4E, so no attribute is
// asked for twice running.
void BM_ColourSteps(benchmark::State& state) {
  const Attribute attributes[] = {0x4E, 0x0F, 0x1F, 0x07, 0x8C, 0x0A, 0x70, 0x0B};
  char escape[kLongestColourStep];
  ColourState colour;
  for (auto _ : state) {
    for (Attribute attribute : attributes) {
      char* end = writeColourStep(escape, colour, attribute);
      benchmark::DoNotOptimize(end);
    }
  }
  // The 8 is the length of the attribute list and must change with it.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 8));
}
BENCHMARK(BM_ColourSteps);

// A row's worth of cells in a few colours, again and again: the output stays in
// memory, so the figure is the encoder's alone.
void BM_PutCells(benchmark::State& state) {
  Settings settings;
  CellString row;
  // The colours repeat every 13 cells: six in 0x0F, three in 0x0A, four in 0x1E. Cell 8 is thus an
  // 'i' in 0x0A. The 78 cells hold six whole patterns, so the colour also changes from one row to
  // the next.
  for (int i = 0; i < 78; ++i)
    row.push_back({static_cast<Attribute>(i % 13 < 6   ? 0x0F
                                          : i % 13 < 9 ? 0x0A
                                                       : 0x1E),
                   static_cast<uint8_t>(i % 7 == 0 ? ' ' : 'a' + i % 26)});
  for (auto _ : state) {
    // A new stream for each iteration limits the text held in memory to 1000 rows, however many
    // iterations run.
    OutputStreams out(settings);
    out.openInMemory();
    for (int i = 0; i < 1000; ++i) out.putCells(row, 0x80);
    benchmark::DoNotOptimize(out.ansiText().size());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 1000 * row.size()));
}
BENCHMARK(BM_PutCells);

void BM_FitCell(benchmark::State& state) {
  Settings settings;
  // The name has 13 characters for a width of 20, so this times texts with room to spare, not ones
  // that are too long.
  CellString name = toCellString("Ada Byteworth", kContextColour);
  CellString fitted;
  const char alignments[] = {'L', 'R', 'C', 'Z'};
  for (auto _ : state) {
    OutputStreams out(settings);
    out.openInMemory();
    for (int i = 0; i < 1000; ++i)
      for (char align : alignments) fitCell(out, name, 20, align, 0x0F, fitted);
    benchmark::DoNotOptimize(out.ansiText().size());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 4000));
}
BENCHMARK(BM_FitCell);

// The every-call layout of bench/every.cnf, with a few texts in its stores.
struct RowFixture {
  RowFixture()
      : layout("V4R03W2R0B1A16L0FC5R0AH5R02N5L0DJ6L05K2R0EL2R0ET2R0Ca2R06b2R06c2R06d1C0BU7L09") {
    fillDefaults(settings);
    settings.zeroColour = 0x08;
    stores.levels.entries.push_back({20, toCellString("User", kContextColour)});
    stores.speeds.entries.push_back({33600, toCellString("33.6k", kContextColour)});
    stores.events.slots[0] = toCellString("Normal", kContextColour);
    stores.labels.slots[25] = toCellString("Totals", kContextColour);
    stores.custom[3].shownWhenCounted = toCellString("*", 0x0B);
    stores.custom[3].shownWhenZero = toCellString(" ", kContextColour);
    call.name.assignShown("Ada Byteworth");
    call.onHour = 21;
    call.onMin = 7;
    call.offHour = 22;
    call.offMin = 40;
    // Level and speed equal the keys of the entries stored above, 20 and 33600, so both have a
    // text to show.
    call.level = 20;
    call.baud = 33600;
    call.dlCount = 3;
    call.customHits[1] = 2;
  }
  Settings settings;
  ColumnLayout layout;
  TextStores stores;
  CallerRecord call = startOfRunRecord(7);
  RowBuffers buffers;
};

void BM_CallerRow(benchmark::State& state) {
  RowFixture rows;
  for (auto _ : state) {
    OutputStreams out(rows.settings);
    out.openInMemory();
    // The context is made anew because the stream lasts for one iteration only; the buffers belong
    // to the fixture and serve all iterations.
    RowContext context{rows.settings, rows.layout, rows.stores, out, rows.buffers};
    for (uint32_t i = 1; i <= 1000; ++i) drawCallerRow(context, rows.call, i);
    benchmark::DoNotOptimize(out.ansiText().size());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 1000));
}
BENCHMARK(BM_CallerRow);

void BM_TotalsRow(benchmark::State& state) {
  RowFixture rows;
  TotalsTable totals;
  PageState page;
  // The 93 is the length of the fixture's call in minutes, from 21:07 to 22:40. The calls are
  // added before the timed loop, so that cost stays out of the figure, and shownCount below must
  // match their number.
  for (uint32_t i = 0; i < 100; ++i) totals.add(rows.call, 93);
  page.shownCount = 100;
  for (auto _ : state) {
    OutputStreams out(rows.settings);
    out.openInMemory();
    RowContext context{rows.settings, rows.layout, rows.stores, out, rows.buffers};
    for (int i = 0; i < 1000; ++i) drawTotalsRow(context, totals, page);
    benchmark::DoNotOptimize(out.ansiText().size());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 1000));
}
BENCHMARK(BM_TotalsRow);

}  // namespace
}  // namespace mdr
