/*
 * Keeps heap copies of file names in static atomic slots, each claimed or emptied by a
 * compare-and-exchange.
 */
#include "output/temporary_names.h"

#include <cstdlib>
#include <cstring>

namespace mdr {

constinit std::array<std::atomic<char*>, 4> temporaryNames{};

void registerTemporary(const std::string& name) {
  for (auto& slot : temporaryNames) {
    char* expected = nullptr;
    char* copy = strdup(name.c_str());
    // With the first slot held, its copy is freed and a fresh one is tried in the second.
    if (copy != nullptr && slot.compare_exchange_strong(expected, copy)) return;
    free(copy);
  }
}

void unregisterTemporary(const std::string& name) {
  for (auto& slot : temporaryNames) {
    char* held = slot.load();
    if (held != nullptr && name == held && slot.compare_exchange_strong(held, nullptr)) {
      free(held);
      return;
    }
  }
}

}  // namespace mdr
