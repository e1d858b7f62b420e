/*
 * Splits the qualifying calls into skipped and shown: 3 of 10 skips 7.
 */
#include "select/call_filter.h"

namespace mdr {

CallCountCut cutToCallCount(uint16_t callCount, uint32_t qualifying) {
  if (callCount != 0 && callCount < qualifying) return {qualifying - callCount, callCount};
  return {0, qualifying};
}

}  // namespace mdr
