#include "log/node_calls.h"

namespace mdr {

const LoggedCall* ReadWhenTaken::take(size_t index) {
  Slot& slot = slots_[index];
  if (slot.reader == nullptr || !slot.call->readNext(*reader_, *slot.reader)) return nullptr;
  return slot.call;
}

}  // namespace mdr
