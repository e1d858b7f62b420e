#include "draw/page_frame.h"

#include <string>

#include "common/fatal.h"
#include "draw/borders.h"
#include "draw/summary_rows.h"

namespace mdr {

namespace {

// Foreground and brightness of the credit's text, its version digits and the
// author's name, for each background colour of HEADERC.
struct CreditColours {
  Attribute text, version, author;
};
constexpr CreditColours kCreditColours[8] = {
    {0x0A, 0x0F, 0x0B}, {0x07, 0x09, 0x0F}, {0x08, 0x0A, 0x0F}, {0x0A, 0x0B, 0x0F},
    {0x0A, 0x0F, 0x0B}, {0x0E, 0x09, 0x0F}, {0x08, 0x0E, 0x0F}, {0x08, 0x0F, 0x0B},
};

constexpr size_t kVersionDigits = 4;  // "2.01" closes both credits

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
      sysopName_(context.settings.sysopName) {
  const Attribute header = context.settings.headerColour;
  const CreditColours& colours = kCreditColours[(header >> 4) & 7];
  const Attribute base = header & 0xF0;
  authorCredit_ = toCellString("Ostrander Vielko", base | colours.author);
  longCredit_ =
      creditText("Morvenna Dialup Register v2.01", base | colours.text, base | colours.version);
  shortCredit_ = creditText("MDR v2.01", base | colours.text, base | colours.version);
}

void PageFrame::drawCentred(CellString& text) {
  OutputStreams& out = context_.out;
  const Attribute header = context_.settings.headerColour;
  int room = int{width_} - static_cast<int>(text.size());
  out.putRepeat(' ', header, room / 2);
  out.putCells(text, header);
  out.putRepeat(' ', header, room - room / 2);
  out.endLine();
}

int PageFrame::startPage(bool drawBorders, const PageState& page) {
  OutputStreams& out = context_.out;
  const Settings& settings = context_.settings;
  const Attribute header = settings.headerColour;
  // A later page in the fancy style is painted over the one before: the cursor
  // goes to the first row, and the header, still on the screen, reaches only
  // the ASCII file.
  bool repaint = page.phase == PagePhase::kLater && settings.fancy;
  if (repaint) {
    unsigned firstRow = 3 + (titleShown_ ? 1 : 0) + (settings.labels ? 2 : 0);
    out.writeAnsi("\x1B[" + std::to_string(firstRow) + ";1H");
  } else {
    // Only some terminals home the cursor on a clear; the rest would draw the
    // page from wherever the last one left off.
    out.writeAnsi("\x1B[0m\x1B[2J\x1B[H");
    out.colour() = kResetColour;
  }
  AnsiMute mute(out, repaint);
  out.writeAscii("\x0C");

  int headerLines;
  if (width_ < 48) {
    drawCentred(width_ < 30 ? shortCredit_ : longCredit_);
    drawCentred(authorCredit_);
    headerLines = 3;
  } else {
    bool wide = width_ >= 50;
    if (wide) out.putCell(' ', header);
    out.putCells(longCredit_, header);
    out.putRepeat(' ', header, width_ - 46 - (wide ? 2 : 0));
    out.putCells(authorCredit_, header);
    if (wide) out.putCell(' ', header);
    out.endLine();

    size_t titleLength =
        titleStart_.size() + titleMiddle_.size() + 1 + bbsName_.size() + sysopName_.size();
    if (width_ < titleLength) {
      titleShown_ = false;
      headerLines = 2;
    } else {
      int room = static_cast<int>(width_ - titleLength);
      out.putRepeat(' ', header, room / 2);
      out.putCells(titleStart_, header);
      out.putCells(bbsName_, header);
      out.putCells(titleMiddle_, header);
      out.putCells(sysopName_, header);
      out.putCell('.', header);
      out.putRepeat(' ', header, room - room / 2);
      out.endLine();
      headerLines = 3;
    }
  }

  if (drawBorders) {
    drawBorder(out, context_.layout, topBorder(settings));
    if (settings.labels) {
      drawLabelsRow(context_);
      drawBorder(out, context_.layout, labelRule(settings));
      headerLines += 2;
    }
  }

  int rowsLeft = settings.height - headerLines;
  if (rowsLeft < 3 || (settings.totals && rowsLeft < 5))
    throw FatalError::heightTooSmall(settings.height);
  return rowsLeft;
}

void PageFrame::drawFooter(FooterKind kind, const PageState& page) {
  OutputStreams& out = context_.out;
  const Settings& settings = context_.settings;
  {
    // On a repainted page the bottom border is still on the screen.
    bool stepOver = out.ansiEnabled() && settings.fancy && page.phase == PagePhase::kLater;
    if (stepOver) out.writeAnsi("\x1B[B");
    AnsiMute mute(out, stepOver);
    if (kind != FooterKind::kEmpty) drawBorder(out, context_.layout, bottomBorder(settings));
  }

  const Attribute footer = settings.footerColour;
  const Attribute highlight = (footer & 0xF0) | 0x0F;
  CellString prompt;
  if (width_ < 62) {
    prompt = toCellString("Hit [ENTER].", footer);
    for (size_t i = 3; i <= 10; ++i) prompt[i].attribute = highlight;
  } else {
    std::string count = std::to_string(page.shownCount);
    prompt =
        toCellString(kind == FooterKind::kIntermediate
                         ? "Displayed " + count + " calls so far, and there's more!  Press [ENTER]."
                         : "Listing complete, " + count + " calls total.  Press [ENTER].",
                     footer);
    for (size_t i = prompt.size() - 8; i < prompt.size() - 1; ++i) prompt[i].attribute = highlight;
  }
  // Without line ends the prompt line stays a character short, so the cursor
  // does not wrap to the next line.
  size_t length = prompt.size() + (settings.ansiCr ? 0 : 1);
  int room = length > width_ ? 0 : static_cast<int>(width_ - length);
  out.putRepeat(' ', footer, room / 2);
  out.putCells(prompt, kContextColour);
  out.putRepeat(' ', kContextColour, room - room / 2);
}

void PageFrame::drawEmptyBulletin(const PageState& page) {
  OutputStreams& out = context_.out;
  startPage(false, page);
  int room = int{width_} - 17;
  out.putRepeat(' ', 0x0F, room / 2);
  CellString message = toCellString("No Callers Found!", 0x0F);
  out.putCells(message, kContextColour);
  out.putRepeat(' ', kContextColour, room - room / 2);
  out.endLine();
  drawFooter(FooterKind::kEmpty, page);
  out.endLine();
  out.writeAnsi("\x01");
  out.writeAscii("\x01");
}

}  // namespace mdr
