// The frame of every bulletin page: the credit line (or two), the title line
// that names the board and its SysOp, the top border and labels, and at the
// foot the bottom border and the prompt to press Enter. Also the one page of
// a day without calls.
#pragma once

#include <cstdint>

#include "common/page_state.h"
#include "draw/row_context.h"

namespace mdr {

enum class FooterKind {
  kEmpty,         // the empty bulletin: no bottom border
  kIntermediate,  // more calls follow
  kFinal,         // the listing is complete
};

class PageFrame {
 public:
  // Colours the credit texts from HEADERC, once for the run.
  PageFrame(const RowContext& context, uint16_t tableWidth);

  // Starts a page and returns the lines left for caller rows, totals and
  // footer. A page too short for its header, one row and its footer (and the
  // totals, when they are on) is error -19.
  int startPage(bool drawBorders, const PageState& page);
  // The bottom border and the prompt, without a line end after the prompt.
  void drawFooter(FooterKind kind, const PageState& page);
  // The whole page for a day without calls, its closing 0x01 included.
  void drawEmptyBulletin(const PageState& page);

  // The credit texts as they are drawn, for tests.
  const CellString& longCredit() const { return longCredit_; }
  const CellString& shortCredit() const { return shortCredit_; }
  const CellString& authorCredit() const { return authorCredit_; }

 private:
  void drawCentred(CellString& text);

  RowContext context_;
  uint16_t width_;
  bool titleShown_ = true;
  CellString longCredit_;
  CellString shortCredit_;
  CellString authorCredit_;
  CellString titleStart_;
  CellString titleMiddle_;
  CellString bbsName_;
  CellString sysopName_;
};

}  // namespace mdr
