#include "common/console.h"

#include <array>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>
#endif

namespace mdr {

namespace {

// The characters of the bytes 0x80 to 0xFF of code page 437, each in UTF-8.
// (This file is UTF-8, and so are the compilers' narrow string literals.)
constexpr std::array<std::string_view, 128> kUpperHalf = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",       // 80
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",       // 90
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",       // A0
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",       // B0
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",       // C0
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",       // D0
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",       // E0
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00A0",  // F0
};

}  // namespace

ConsoleCharset standardOutputCharset() {
#ifdef _WIN32
  DWORD mode = 0;
  if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) return ConsoleCharset::kBytes;
  // A console of code page 437 shows the bytes as they are meant; one of any
  // other set but UTF-8 gets them as they are too.
  return GetConsoleOutputCP() == CP_UTF8 ? ConsoleCharset::kUtf8 : ConsoleCharset::kBytes;
#else
  if (isatty(STDOUT_FILENO) != 1) return ConsoleCharset::kBytes;
  // The locale is asked for its character set alone, and put back at once:
  // everything else reads bytes as bytes.
  bool utf8 = setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  setlocale(LC_CTYPE, "C");
  return utf8 ? ConsoleCharset::kUtf8 : ConsoleCharset::kBytes;
#endif
}

std::string codePage437AsUtf8(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
      result += c;
    else
      result += kUpperHalf[byte - 0x80];
  }
  return result;
}

}  // namespace mdr
