// The frame of every bulletin page: the credit line (or two), the title line
// that names the board and its SysOp, the top border and labels, and at the
// foot the prompt to press Enter. Also the one line of a day without calls.
// Where a page starts and ends, and which of its lines the caller's screen
// still shows, is the page writer's business: this only draws the pieces.
#pragma once

#include <cstdint>

#include "draw/row_context.h"

namespace mdr {

enum class FooterKind {
  kEmpty,         // the empty bulletin: no bottom border
  kIntermediate,  // more calls follow
  kFinal,         // the listing is complete
};

class PageFrame {
 public:
  static constexpr int kTopBorderLines = 1;

  // Colours the credit texts from HEADERC, once for the run.
  PageFrame(const RowContext& context, uint16_t tableWidth);

  // The lines of the header: the credits and the title, and with the table
  // its top border and, with LABELS, the labels row and its rule. The table
  // width settles it, the same for every page of the run.
  int headerLines(bool withTable) const;
  // Whether the pages have a title line: a table too narrow for it, or for
  // the two names, leaves it out.
  bool titleShown() const { return titleShown_; }
  void drawHeader(bool withTable);
  // The prompt line, without a line end; `shownCount` calls were drawn.
  void drawPrompt(FooterKind kind, uint32_t shownCount);
  // The one line of the empty bulletin, with its line end.
  void drawNoCallers();

  // The credit texts as they are drawn, for tests.
  const CellString& longCredit() const { return longCredit_; }
  const CellString& shortCredit() const { return shortCredit_; }
  const CellString& authorCredit() const { return authorCredit_; }

 private:
  size_t titleLength() const;
  void drawCentred(CellString& text, Attribute colour, int lineWidth);
  void drawCreditLine();
  void drawTitle();

  RowContext context_;
  uint16_t width_;
  CellString longCredit_;
  CellString shortCredit_;
  CellString authorCredit_;
  CellString titleStart_;
  CellString titleMiddle_;
  CellString bbsName_;
  CellString sysopName_;
  bool creditsApart_;  // the long credit and the author on two lines
  bool titleShown_;
};

}  // namespace mdr
