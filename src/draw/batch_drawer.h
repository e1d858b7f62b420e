// Stretches of the bulletin drawn ahead, in threads other than the one that
// pages the calls.
//
// Why it is fast: drawing is most of what a long listing costs, the rows and
// the frame of every page alike, and what showing a few calls writes follows
// from those calls, from where the pages stand (how many calls were shown
// before, and their sums) and from the rendition the ANSI terminal stands in.
// So several threads each draw a batch of calls at once, and the thread that
// pages them only copies the bytes. What must stay equal to showing the calls
// in place: every byte of both bulletins, the rendition after them, and where
// the pages stand. So a batch is drawn by a PageWriter of its own that shows
// the calls, set where the paging writer stands by resumeAfter(), which must
// stay what show() leaves (the page writer's tests compare the two); and the
// paging writer takes the bytes only where its streams stand in the rendition
// they were drawn from (PageWriter::showDrawn), showing the calls itself
// anywhere else. To stand in that rendition, the drawer first shows the call
// before the batch, unwritten: the rendition a call leaves seldom depends on
// the one before it. The run's tests compare bulletins drawn both ways.
#pragma once

#include <cstdint>
#include <span>

#include "common/caller_record.h"
#include "common/totals_table.h"
#include "draw/page_writer.h"
#include "draw/row_context.h"
#include "output/output_streams.h"

namespace mdr {

class BatchDrawer {
 public:
  BatchDrawer(const RowContext& rows, uint16_t tableWidth);
  // Its page writer draws into its own streams.
  BatchDrawer(const BatchDrawer&) = delete;
  BatchDrawer& operator=(const BatchDrawer&) = delete;

  // Draws what showing `calls` writes after `shownBefore` calls: `previous` is
  // the last of those, none when there are none, and `totalsBeforePrevious`
  // the sums of the ones before it. A batch that fails (a field letter that
  // is none) is left undrawn, to be shown in place, where it fails again.
  void draw(uint32_t shownBefore, const CallerRecord* previous,
            const TotalsTable& totalsBeforePrevious, std::span<const CallerRecord> calls,
            DrawnShows& drawn);

 private:
  OutputStreams out_;
  RowBuffers buffers_;
  PageWriter pages_;
};

}  // namespace mdr
