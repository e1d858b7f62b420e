/*
 * Draws a batch in memory by setting a page writer where the paging writer is to stand, showing
 * the calls, and handing over the bytes with the renditions and sums that go with them.
 */
#include "draw/batch_drawer.h"

namespace mdr {

BatchDrawer::BatchDrawer(const RowContext& rows, uint16_t tableWidth)
    : out_(rows.settings),
      pages_(RowContext{rows.settings, rows.layout, rows.stores, out_, buffers_}, tableWidth) {
  out_.openInMemory();
}

void BatchDrawer::draw(uint32_t shownBefore, const CallerRecord* previous,
                       const TotalsTable& totalsBeforePrevious, std::span<const CallerRecord> calls,
                       DrawnShows& drawn) {
  drawn.drawn = false;
  try {
    if (previous == nullptr) {
      pages_.resumeAfter(0, {});
      out_.restartFrom(kResetColour);
    } else {
      // One call fewer, because show() counts `previous` itself: for 40 shown calls it resumes
      // after 39.
      pages_.resumeAfter(shownBefore - 1, totalsBeforePrevious);
      pages_.show(*previous);
    }
    drawn.from = out_.colour();
    out_.restartFrom(drawn.from);
    for (const CallerRecord& call : calls) pages_.show(call);
  } catch (...) {
    return;
  }
  drawn.to = out_.colour();
  out_.exchangeBytes(drawn.ansi, drawn.ascii);
  drawn.shownAfter = pages_.shownCount();
  drawn.totalsAfter = pages_.totals();
  drawn.drawn = true;
}

}  // namespace mdr
