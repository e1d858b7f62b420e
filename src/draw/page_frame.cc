#include "draw/page_frame.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "draw/borders.h"
#include "draw/summary_rows.h"

namespace mdr {

namespace {

constexpr std::string_view kLongCredit = "Morvenna Dialup Register v2.01";
constexpr std::string_view kShortCredit = "MDR v2.01";
constexpr std::string_view kAuthorCredit = "Ostrander Vielko";
constexpr size_t kVersionDigits = 4;  // "2.01" closes both credits

// The long credit and the author share one line from this width on, at
// least two blanks apart...
constexpr size_t kOneCreditLine = kLongCredit.size() + 2 + kAuthorCredit.size();
// ...and from this width on with a blank at either end of the line too.
constexpr size_t kFramedCreditLine = kOneCreditLine + 2;

// From this width on the prompt counts the calls: the longer of its two
// texts fits with a count of four digits.
constexpr size_t kCountingPromptWidth = 62;
constexpr std::string_view kEnterKey = "[ENTER]";

constexpr int kLabelsLines = 2;  // the labels row and the rule under it

// Foreground and brightness of the credit's text, its version digits and the
// author's name, for each background colour of HEADERC.
struct CreditColours {
  Attribute text, version, author;
};
constexpr CreditColours kCreditColours[8] = {
    {0x0A, 0x0F, 0x0B}, {0x07, 0x09, 0x0F}, {0x08, 0x0A, 0x0F}, {0x0A, 0x0B, 0x0F},
    {0x0A, 0x0F, 0x0B}, {0x0E, 0x09, 0x0F}, {0x08, 0x0E, 0x0F}, {0x08, 0x0F, 0x0B},
};

constexpr Attribute kBrightWhite = 0x0F;

// The background and blink of `base` with the foreground and brightness of `colour`.
constexpr Attribute over(Attribute base, Attribute colour) {
  return static_cast<Attribute>((base & 0xF0) | (colour & 0x0F));
}

CellString creditText(std::string_view text, Attribute textColour, Attribute versionColour) {
  CellString cells = toCellString(text, textColour);
  for (size_t i = cells.size() - kVersionDigits; i < cells.size(); ++i)
    cells[i].attribute = versionColour;
  return cells;
}

}  // namespace

PageFrame::PageFrame(const RowContext& context, uint16_t tableWidth)
    : context_(context),
      width_(tableWidth),
      titleStart_(toCellString("Today's Callers to ", kContextColour)),
      titleMiddle_(toCellString(", SysOp - ", kContextColour)),
      bbsName_(context.settings.bbsName),
      sysopName_(context.settings.sysopName),
      creditsApart_(tableWidth < kOneCreditLine) {
  const Attribute header = context.settings.headerColour;
  const CreditColours& colours = kCreditColours[(header >> 4) & 7];
  authorCredit_ = toCellString(kAuthorCredit, over(header, colours.author));
  longCredit_ = creditText(kLongCredit, over(header, colours.text), over(header, colours.version));
  shortCredit_ =
      creditText(kShortCredit, over(header, colours.text), over(header, colours.version));
  // Two credit lines leave no room for a title line under them.
  titleShown_ = !creditsApart_ && titleLength() <= width_;
}

size_t PageFrame::titleLength() const {
  return titleStart_.size() + bbsName_.size() + titleMiddle_.size() + sysopName_.size() +
         1;  // the closing "."
}

int PageFrame::headerLines(bool withTable) const {
  int creditLines = creditsApart_ ? 2 : 1;
  int lines = creditLines + (titleShown_ ? 1 : 0);
  if (withTable) lines += kTopBorderLines + (context_.settings.labels ? kLabelsLines : 0);
  return lines;
}

// Writes `text` in the middle of a line `lineWidth` wide, the blanks around
// it in `colour`, without a line end.
void PageFrame::drawCentred(CellString& text, Attribute colour, int lineWidth) {
  OutputStreams& out = context_.out;
  int room = std::max(lineWidth - static_cast<int>(text.size()), 0);
  out.putRepeat(' ', colour, room / 2);
  out.putCells(text, colour);
  out.putRepeat(' ', colour, room - room / 2);
}

void PageFrame::drawCreditLine() {
  OutputStreams& out = context_.out;
  const Attribute header = context_.settings.headerColour;
  const bool framed = width_ >= kFramedCreditLine;
  if (framed) out.putCell(' ', header);
  out.putCells(longCredit_, header);
  size_t between = width_ - longCredit_.size() - authorCredit_.size() - (framed ? 2 : 0);
  out.putRepeat(' ', header, static_cast<int>(between));
  out.putCells(authorCredit_, header);
  if (framed) out.putCell(' ', header);
  out.endLine();
}

void PageFrame::drawTitle() {
  OutputStreams& out = context_.out;
  const Attribute header = context_.settings.headerColour;
  int room = int{width_} - static_cast<int>(titleLength());
  out.putRepeat(' ', header, room / 2);
  out.putCells(titleStart_, header);
  out.putCells(bbsName_, header);
  out.putCells(titleMiddle_, header);
  out.putCells(sysopName_, header);
  out.putCell('.', header);
  out.putRepeat(' ', header, room - room / 2);
  out.endLine();
}

void PageFrame::drawHeader(bool withTable) {
  OutputStreams& out = context_.out;
  const Settings& settings = context_.settings;
  if (creditsApart_) {
    drawCentred(width_ < longCredit_.size() ? shortCredit_ : longCredit_, settings.headerColour,
                width_);
    out.endLine();
    drawCentred(authorCredit_, settings.headerColour, width_);
    out.endLine();
  } else {
    drawCreditLine();
    if (titleShown_) drawTitle();
  }
  if (!withTable) return;
  drawBorder(out, context_.layout, topBorder(settings));
  if (settings.labels) {
    drawLabelsRow(context_);
    drawBorder(out, context_.layout, labelRule(settings));
  }
}

void PageFrame::drawPrompt(FooterKind kind, uint32_t shownCount) {
  const Settings& settings = context_.settings;
  const Attribute footer = settings.footerColour;
  const bool counting = width_ >= kCountingPromptWidth;
  std::string text = "Hit [ENTER].";
  if (counting) {
    std::string count = std::to_string(shownCount);
    text = kind == FooterKind::kIntermediate
               ? "Displayed " + count + " calls so far, and there's more!  Press [ENTER]."
               : "Listing complete, " + count + " calls total.  Press [ENTER].";
  }
  CellString prompt = toCellString(text, footer);
  // The key stands out in bright white; the short prompt brightens the blank
  // before it too.
  const size_t end = text.rfind(kEnterKey) + kEnterKey.size();
  for (size_t i = end - kEnterKey.size() - (counting ? 0 : 1); i < end; ++i)
    prompt[i].attribute = over(footer, kBrightWhite);
  // Without line ends the prompt line stays a character short, so the cursor
  // does not wrap to the next line.
  drawCentred(prompt, footer, width_ - (settings.ansiCr ? 0 : 1));
}

void PageFrame::drawNoCallers() {
  CellString message = toCellString("No Callers Found!", kBrightWhite);
  drawCentred(message, kBrightWhite, width_);
  context_.out.endLine();
}

}  // namespace mdr
