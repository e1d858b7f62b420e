/*
 * Rewrites a page token by token, as AnsiScanner cuts it: glyph bytes are translated, a form feed
 * is expanded and "ESC [" sequences are copied byte for byte. Only text and the remaining controls
 * go through the code page table, so the bytes of a sequence can't turn into glyphs.
 */
#include "terminal_input.h"

#include "ansi_scanner.h"
#include "cp437.h"
#include "utf8.h"

namespace mdrview {
namespace {

constexpr std::string_view kClearAndHome = "\x1b[2J\x1b[H";

bool passesAsControl(char byte) {
  switch (byte) {
    case '\a':
    case '\b':
    case '\t':
    case '\n':
    case '\r':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string toTerminalInput(std::string_view page) {
  std::string out;
  out.reserve(page.size() + page.size() / 2);
  AnsiScanner scanner(page);
  while (auto token = scanner.next()) {
    switch (token->kind) {
      case AnsiToken::Kind::kText:
        for (char byte : token->bytes) {
          auto value = static_cast<unsigned char>(byte);
          // 0x7F takes the table's way too: a terminal would treat it as DEL, while code page 437
          // has a house there.
          if (value < 0x7F) {
            out += byte;
          } else {
            appendUtf8(out, cp437ToUnicode(value));
          }
        }
        break;
      case AnsiToken::Kind::kControl: {
        char byte = token->bytes.front();
        if (byte == '\f') {
          out += kClearAndHome;
        } else if (passesAsControl(byte)) {
          out += byte;
        } else if (byte != '\0') {
          // 0x03, say, comes out as a heart.
          appendUtf8(out, cp437ToUnicode(static_cast<unsigned char>(byte)));
        }
        break;
      }
      case AnsiToken::Kind::kCsi:
        out += token->bytes;
        break;
      case AnsiToken::Kind::kEscape:
        // A PC terminal knows only "ESC [" sequences; a VT one would act on the rest.
        break;
    }
  }
  return out;
}

}  // namespace mdrview
