#include "palette.h"

#include <array>
#include <cstdio>

namespace mdrview {
namespace {

// In ANSI order. Dark yellow is brown on a PC: its green is halved.
constexpr std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},
    {0xAA, 0x00, 0x00},
    {0x00, 0xAA, 0x00},
    {0xAA, 0x55, 0x00},
    {0x00, 0x00, 0xAA},
    {0xAA, 0x00, 0xAA},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0xFF, 0x55, 0x55},
    {0x55, 0xFF, 0x55},
    {0xFF, 0xFF, 0x55},
    {0x55, 0x55, 0xFF},
    {0xFF, 0x55, 0xFF},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};

// Red and blue trade places between the two orders; so do yellow and cyan.
constexpr std::array<int, 8> kSwap = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

Rgb pcColour(int ansi) {
  return kPalette[static_cast<size_t>(ansi & 15)];
}

std::string htmlColour(int ansi) {
  Rgb rgb = pcColour(ansi);
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.red, rgb.green, rgb.blue);
  return text;
}

int ansiToPcIndex(int ansi) {
  return kSwap[static_cast<size_t>(ansi & 7)] | (ansi & 8);
}

// The swap is its own inverse.
int pcToAnsiIndex(int pc) {
  return ansiToPcIndex(pc);
}

ShownColours shownColours(const Cell& cell, BlinkStyle style) {
  if (cell.blink && style == BlinkStyle::kBrightBackground) {
    return {cell.foreground, cell.background | 8, false};
  }
  return {cell.foreground, cell.background, cell.blink};
}

bool looksAlike(const Cell& cell, const ShownColours& own, const ShownColours& current) {
  if (own == current) return true;
  return cell.character == U' ' && own.background == current.background;
}

}  // namespace mdrview
