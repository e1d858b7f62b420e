// Where the page writer stands in the bulletin's pages.
#pragma once

#include <cstdint>

namespace mdr {

enum class PagePhase {
  kFirst,    // the first page, and the empty bulletin
  kLater,    // any page after a full page was closed
  kClosing,  // the last page, when the calls ran out before it was full
};

struct PageState {
  PagePhase phase = PagePhase::kFirst;
  // Calls drawn so far, this one included. Wider than the board's 16 bits, so
  // that a listing of more than 65535 calls still counts them right.
  uint32_t shownCount = 0;
};

}  // namespace mdr
