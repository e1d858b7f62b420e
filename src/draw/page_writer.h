// Paging: the life of every bulletin page, from the screen it starts on to
// its closing 0x01. The output pass hands it each call to show; it opens a
// page when none is open, draws the call's row, the totals when the page is
// full, and the footer once it knows whether more calls follow. At the end it
// closes the last page, or draws the page of a day without calls.
//
// With FANCY on, a later page is painted over the one before on the caller's
// screen: its header, the rule above its totals and its bottom border are
// there already, so only the ASCII file gets them again. The closing page,
// which ends higher, draws those two lines whole and erases what the longer
// page before left below its footer.
#pragma once

#include <cstdint>

#include "common/caller_record.h"
#include "common/totals_table.h"
#include "draw/borders.h"
#include "draw/page_frame.h"
#include "draw/page_state.h"
#include "draw/row_context.h"
#include "output/byte_buffer.h"
#include "output/colour_encoder.h"

namespace mdr {

// What showing some calls wrote, drawn by another writer of the same
// settings (batch_drawer.h): its bytes in both bulletins, the renditions it
// was drawn from and left, and where the pages stood after it.
struct DrawnShows {
  ByteBuffer ansi;
  ByteBuffer ascii;
  ColourState from;
  ColourState to;
  uint32_t shownAfter = 0;
  TotalsTable totalsAfter;
  bool drawn = false;
};

class PageWriter {
 public:
  PageWriter(const RowContext& context, uint16_t tableWidth);

  static constexpr int kFooterLines = 2;  // the bottom border and the prompt
  static constexpr int kTotalsLines = 2;  // the rule above the totals and the totals row
  // No page can be shorter: a credit line and the top border, one caller row
  // and the footer. A HEIGHT below it is refused before anything is read.
  static constexpr int kLeastHeight = 2 + 1 + kFooterLines;

  // Draws the row of the next call shown, opening a page first when none is
  // open. The first page too short for its header, a row, the footer and the
  // totals (when they are on) is error -19.
  void show(const CallerRecord& call);
  // Writes what another writer drew showing the next calls, and stands after
  // them, when this one stands where that one was set and its streams in the
  // rendition it drew from; false, with nothing written, otherwise.
  bool showDrawn(const DrawnShows& drawn);
  // What a shown call adds to the totals.
  static void addToTotals(TotalsTable& totals, const CallerRecord& call);
  // After the last call: ends the last page, or draws the empty bulletin when
  // no call was shown, and leaves the terminal in its plain rendition.
  void finish();
  // The one page of a day without calls, its closing 0x01 included.
  void drawEmptyBulletin();

  // The caller rows a page has room for, with its table, or as the page of a
  // day without calls is measured; below 1, drawing such a page is error -19.
  int rowsOnPage(bool withTable) const;
  // The pages begun so far.
  uint32_t pagesBegun() const { return pagesBegun_; }
  const PageFrame& frame() const { return frame_; }

  // What its rows are drawn from.
  const RowContext& rows() const { return context_; }

  // The caller rows a page holds, the same on every page of the run; less
  // than 1 when the page is too short, which the first page refuses.
  int rowsPerPage() const { return rowsOnPage(true); }
  // Stands as after showing `shown` calls whose sums are `totals`, as if it
  // had drawn them: for going on where the pages were drawn elsewhere, by a
  // writer of the same settings. Only with rowsPerPage() of 1 or more.
  void resumeAfter(uint32_t shown, const TotalsTable& totals);
  uint32_t shownCount() const { return page_.shownCount; }
  const TotalsTable& totals() const { return totals_; }

 private:
  enum class Stage {
    kNoPage,  // between pages: the next call opens one
    kOpen,    // rows are being drawn, rowsLeft_ more fit
    kFull,    // the rows are drawn: the footer waits to learn whether more calls follow
  };

  void openPage(bool withTable);
  void drawTotals();
  void drawFooter(FooterKind kind);
  void endPage(FooterKind kind);
  void closePage();
  void drawBorderLine(const BorderCells& cells);
  bool repainting() const;

  RowContext context_;
  PageFrame frame_;
  TotalsTable totals_;
  PageState page_;
  Stage stage_ = Stage::kNoPage;
  int rowsLeft_ = 0;  // caller rows that still fit on the open page
  uint32_t pagesBegun_ = 0;
};

}  // namespace mdr
