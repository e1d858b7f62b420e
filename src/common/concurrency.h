// How many threads a run may keep busy. The program asks the machine once, where
// it starts, and hands the answer to every part that could start a thread; with
// one, each part does its work in the thread that asks for it. Tests run both.
#pragma once

#include <algorithm>
#include <thread>

namespace mdr {

struct Concurrency {
  unsigned threads = 1;  // at least one

  bool threaded() const { return threads > 1; }
};

// What the machine allows. Only a program's entry point asks.
inline Concurrency machineConcurrency() {
  return {std::max(1u, std::thread::hardware_concurrency())};
}

}  // namespace mdr
