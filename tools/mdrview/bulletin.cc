/*
 * Drops one leading 0x05, cuts the bytes at each 0x01, and asks drawsText whether the rest makes a
 * page.
 */
#include "bulletin.h"

#include "ansi_scanner.h"

namespace mdrview {
namespace {

constexpr char kFileStart = '\x05';
constexpr char kPageEnd = '\x01';

}  // namespace

bool drawsText(std::string_view bytes) {
  AnsiScanner scanner(bytes);
  while (auto token = scanner.next()) {
    if (token->kind != AnsiToken::Kind::kText) continue;
    if (token->bytes.find_first_not_of(' ') != std::string_view::npos) return true;
  }
  return false;
}

Bulletin splitBulletin(std::string_view bytes) {
  if (!bytes.empty() && bytes.front() == kFileStart) bytes.remove_prefix(1);
  Bulletin bulletin;
  // An empty stretch before a 0x01 still becomes a page; only the tail is tested for glyphs.
  while (true) {
    size_t end = bytes.find(kPageEnd);
    if (end == std::string_view::npos) break;
    bulletin.pages.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  if (drawsText(bytes)) bulletin.pages.emplace_back(bytes);
  return bulletin;
}

}  // namespace mdrview
