#include "draw/page_writer.h"

#include "common/fatal.h"
#include "draw/caller_row.h"
#include "draw/summary_rows.h"

namespace mdr {

PageWriter::PageWriter(const RowContext& context, uint16_t tableWidth)
    : context_(context), frame_(context, tableWidth) {}

void PageWriter::show(const CallerRecord& call) {
  // A call follows, so the full page was not the last.
  if (stage_ == Stage::kFull) endPage(FooterKind::kIntermediate);
  ++page_.shownCount;
  addToTotals(totals_, call);
  if (stage_ == Stage::kNoPage) openPage(true);
  drawCallerRow(context_, call, page_.shownCount);
  if (--rowsLeft_ > 0) return;
  if (context_.settings.totals) drawTotals();
  stage_ = Stage::kFull;
}

void PageWriter::addToTotals(TotalsTable& totals, const CallerRecord& call) {
  totals.add(call, minutesOnline(call));
}

bool PageWriter::showDrawn(const DrawnShows& drawn) {
  if (!drawn.drawn ||
      !context_.out.putDrawn(drawn.ansi.view(), drawn.ascii.view(), drawn.from, drawn.to))
    return false;
  resumeAfter(drawn.shownAfter, drawn.totalsAfter);
  return true;
}

void PageWriter::finish() {
  switch (stage_) {
    case Stage::kFull:
      endPage(FooterKind::kFinal);
      break;
    case Stage::kOpen:
      closePage();
      break;
    case Stage::kNoPage:
      if (page_.shownCount == 0) drawEmptyBulletin();
      break;
  }
  context_.out.resetRendition();
}

void PageWriter::drawEmptyBulletin() {
  OutputStreams& out = context_.out;
  openPage(false);
  frame_.drawNoCallers();
  frame_.drawPrompt(FooterKind::kEmpty, page_.shownCount);
  out.endLine();
  out.endPage();
  stage_ = Stage::kNoPage;
}

bool PageWriter::repainting() const {
  return context_.settings.fancy && page_.phase == PagePhase::kLater;
}

int PageWriter::rowsOnPage(bool withTable) const {
  const Settings& settings = context_.settings;
  const int header = frame_.headerLines(withTable);
  // A page without its table is measured with the top border it leaves out,
  // so the empty bulletin is refused on the same heights as ever.
  const int measured = withTable ? header : header + PageFrame::kTopBorderLines;
  return settings.height - measured - kFooterLines - (settings.totals ? kTotalsLines : 0);
}

// What show() leaves after `shown` calls: each page is opened by the call
// that follows a full one, which first ends the full page with its footer,
// so the first page ends only once a call follows it.
void PageWriter::resumeAfter(uint32_t shown, const TotalsTable& totals) {
  totals_ = totals;
  page_.shownCount = shown;
  page_.phase = PagePhase::kFirst;
  if (shown == 0) {
    stage_ = Stage::kNoPage;
    rowsLeft_ = 0;
    pagesBegun_ = 0;
    return;
  }
  const uint32_t rows = static_cast<uint32_t>(rowsPerPage());
  if (shown > rows) page_.phase = PagePhase::kLater;
  pagesBegun_ = (shown - 1) / rows + 1;
  rowsLeft_ = static_cast<int>(rows - ((shown - 1) % rows + 1));
  stage_ = rowsLeft_ == 0 ? Stage::kFull : Stage::kOpen;
}

void PageWriter::openPage(bool withTable) {
  OutputStreams& out = context_.out;
  const int header = frame_.headerLines(withTable);
  const int rows = rowsOnPage(withTable);
  if (rows < 1) throw FatalError::heightTooSmall(context_.settings.height);
  ++pagesBegun_;
  if (repainting()) {
    out.repaintFromLine(header + 1);  // the line under the header
    out.drawAsciiOnly([&] { frame_.drawHeader(withTable); });
  } else {
    out.clearForPage();
    frame_.drawHeader(withTable);
  }
  rowsLeft_ = rows;
  stage_ = Stage::kOpen;
}

void PageWriter::drawBorderLine(const BorderCells& cells) {
  auto draw = [&] { drawBorder(context_.out, context_.layout, cells); };
  if (repainting())
    context_.out.stepOverLine(draw);
  else
    draw();
}

void PageWriter::drawTotals() {
  drawBorderLine(totalsRule(context_.settings));
  drawTotalsRow(context_, totals_, page_);
}

void PageWriter::drawFooter(FooterKind kind) {
  drawBorderLine(bottomBorder(context_.settings));
  frame_.drawPrompt(kind, page_.shownCount);
}

void PageWriter::endPage(FooterKind kind) {
  drawFooter(kind);
  context_.out.endPage();
  page_.phase = PagePhase::kLater;
  stage_ = Stage::kNoPage;
}

// The calls ran out before the page was full: its footer stands higher than
// the one before on the screen, so it is drawn whole.
void PageWriter::closePage() {
  OutputStreams& out = context_.out;
  page_.phase = PagePhase::kClosing;
  if (context_.settings.totals) drawTotals();
  drawFooter(FooterKind::kFinal);
  out.endLine();
  if (context_.settings.fancy) out.eraseLines(rowsLeft_);
  out.endPage();
  stage_ = Stage::kNoPage;
}

}  // namespace mdr
