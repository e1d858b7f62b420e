// How many threads a run may keep busy. The program asks the machine once, where
// it starts, and hands the answer to every part that could start a thread; with
// one, each part does its work in the thread that asks for it. Tests run both.
#pragma once

namespace mdr {

struct Concurrency {
  unsigned threads = 1;  // at least one

  bool threaded() const { return threads > 1; }
};

}  // namespace mdr
