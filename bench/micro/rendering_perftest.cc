// The hot paths of writing bulletins, each alone: the colour step, a cell text
// through the encoder, and fitting a text into its column.
#include <benchmark/benchmark.h>

#include "common/settings.h"
#include "draw/fit_cell.h"
#include "layout/column_layout.h"
#include "output/colour_encoder.h"
#include "output/output_streams.h"

namespace mdr {
namespace {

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
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 8));
}
BENCHMARK(BM_ColourSteps);

// A row's worth of cells in a few colours, again and again: the output stays in
// memory, so the figure is the encoder's alone.
void BM_PutCells(benchmark::State& state) {
  Settings settings;
  CellString row;
  for (int i = 0; i < 78; ++i)
    row.push_back({static_cast<Attribute>(i % 13 < 6   ? 0x0F
                                          : i % 13 < 9 ? 0x0A
                                                       : 0x1E),
                   static_cast<uint8_t>(i % 7 == 0 ? ' ' : 'a' + i % 26)});
  for (auto _ : state) {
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

}  // namespace
}  // namespace mdr
