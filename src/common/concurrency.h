// How many threads a run may keep busy, and how much work earns one. The
// program asks the machine once, where it starts, and hands the answer to
// every part that could start a thread; with one, each part does its work in
// the thread that asks for it. Tests run both, and set the work that earns a
// thread low, so that a few lines of log are read in many pieces.
#pragma once

#include <algorithm>
#include <cstdint>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace mdr {

struct Concurrency {
  unsigned threads = 1;  // at least one
  // Bytes of log that earn a thread: starting one costs about as much as
  // reading a few hundred kilobytes, so a small board is read, drawn and
  // written in the thread of the run.
  uint64_t bytesPerThread = uint64_t{2} << 20;
  // How much of a log one thread takes at a time when several read it.
  uint64_t chunkBytes = uint64_t{256} << 10;

  bool threaded() const { return threads > 1; }

  // The same, with no more threads than `bytes` of log earn.
  Concurrency forBytes(uint64_t bytes) const {
    Concurrency earned = *this;
    uint64_t worth = bytesPerThread == 0 ? threads : bytes / bytesPerThread;
    earned.threads = static_cast<unsigned>(std::clamp<uint64_t>(worth, 1, std::max(threads, 1u)));
    return earned;
  }
};

// What the machine allows: the cores this process may run on, all of the
// machine's unless it was started on a few of them (taskset, a container's
// share). Only a program's entry point asks.
inline Concurrency machineConcurrency() {
#if defined(__linux__)
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
    return {static_cast<unsigned>(CPU_COUNT(&allowed))};
#endif
  return {std::max(1u, std::thread::hardware_concurrency())};
}

}  // namespace mdr
