/*
 * Builds the HTML page as one string. The style sheet defines a class for each of the 16 text and
 * background colours, and every screen becomes a pre block whose spans pick from those classes.
 * Neighbouring cells that look alike share a span, which keeps the markup short. Both cell
 * characters and the title go through the same escaping.
 */
#include "html_writer.h"

#include "utf8.h"

namespace mdrview {
namespace {

// At the font's own line height the backgrounds of neighbouring lines meet
// and box-drawing lines join, as they do on the PC's screen.
constexpr std::string_view kFixedStyle =
    "html,body{margin:0;background:#000000;color:#AAAAAA}\n"
    "body{padding:16px}\n"
    ".page{display:block;width:max-content;margin:0 0 16px 0;padding:0;background:#000000;"
    "color:#AAAAAA;font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",Menlo,Consolas,"
    "\"Courier New\",monospace;font-size:16px;line-height:normal;white-space:pre}\n"
    ".k{animation:mdrview-blink 1.1s step-end infinite}\n"
    "@keyframes mdrview-blink{50%{color:transparent}}\n"
    "@media (prefers-reduced-motion:reduce){.k{animation:none}}\n";

std::string style() {
  std::string css(kFixedStyle);
  // Writes two rules a colour, .f for text and .b for background. The names must match those
  // classesFor puts together: bright yellow on blue is "f11 b1" if the palette follows the PC's
  // numbering.
  for (int colour = 0; colour < 16; ++colour) {
    std::string number = std::to_string(colour);
    css += ".f" + number + "{color:" + htmlColour(colour) + "}\n";
    css += ".b" + number + "{background-color:" + htmlColour(colour) + "}\n";
  }
  return css;
}

std::string classesFor(const ShownColours& colours) {
  std::string classes =
      "f" + std::to_string(colours.foreground) + " b" + std::to_string(colours.background);
  // The k class carries the blink animation from kFixedStyle, so the two names must change
  // together.
  if (colours.blink) classes += " k";
  return classes;
}

void appendEscaped(std::string& out, char32_t c) {
  switch (c) {
    case U'&':
      out += "&amp;";
      break;
    case U'<':
      out += "&lt;";
      break;
    case U'>':
      out += "&gt;";
      break;
    case U'"':
      out += "&quot;";
      break;
    case U'\'':
      out += "&#39;";
      break;
    default:
      appendUtf8(out, c);
      break;
  }
}

void appendPage(std::string& out, const Screen& screen, size_t number, size_t count,
                BlinkStyle blink) {
  std::string page = std::to_string(number);
  out += "<pre class=\"page\" id=\"page-" + page + "\" aria-label=\"Page " + page + " of " +
         std::to_string(count) + "\">";
  for (int row = 0; row < screen.height(); ++row) {
    // Line breaks stand between rows and outside the spans, as the pre block shows them literally;
    // none follows the last row.
    if (row > 0) out += '\n';
    int column = 0;
    while (column < screen.width()) {
      ShownColours colours = shownColours(screen.at(row, column), blink);
      out += "<span class=\"" + classesFor(colours) + "\">";
      // Extends the span until a cell looks different or the row ends. The first cell is compared
      // with its own colours, and looksAlike must accept it, or the column would never advance.
      while (column < screen.width()) {
        const Cell& cell = screen.at(row, column);
        if (!looksAlike(cell, shownColours(cell, blink), colours)) break;
        appendEscaped(out, cell.character);
        ++column;
      }
      out += "</span>";
    }
  }
  out += "</pre>\n";
}

}  // namespace

std::string escapeHtml(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for one below
    // 0x80 without this cast.
    auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up belong to UTF-8 sequences and pass as they are.
    if (byte >= 0x80) {
      out += c;
    } else {
      appendEscaped(out, byte);
    }
  }
  return out;
}

std::string bulletinToHtml(const std::vector<Screen>& screens, const HtmlOptions& options) {
  std::string out =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\"/>\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
      "<title>" +
      escapeHtml(options.title) +
      "</title>\n"
      "<style>\n" +
      style() +
      "</style>\n"
      "</head>\n"
      "<body>\n"
      "<main>\n";
  for (size_t i = 0; i < screens.size(); ++i) {
    // Page numbers start at 1, so the first block has the id "page-1".
    appendPage(out, screens[i], i + 1, screens.size(), options.blink);
  }
  out +=
      "</main>\n"
      "</body>\n"
      "</html>\n";
  return out;
}

}  // namespace mdrview
