// The temporary bulletin files that a signal or console handler must remove
// when the process is interrupted. A handler can reach only static storage, so
// this is the one piece of process-wide state: set and cleared by the run,
// read by the handler.
#pragma once

#include <array>
#include <atomic>
#include <string>

namespace mdr {

// Each slot holds a name of its own (from strdup) or nothing. Constant-
// initialised, so that a handler may read it at any moment.
extern std::array<std::atomic<char*>, 4> temporaryNames;

void registerTemporary(const std::string& name);
void unregisterTemporary(const std::string& name);

}  // namespace mdr
