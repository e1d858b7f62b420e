// A whole run, from the command line to the bulletins in place: the
// configuration pass, the counting pass over the logs, the output pass.
#pragma once

#include <string>
#include <vector>

#include "common/concurrency.h"
#include "common/console.h"
#include "common/date.h"
#include "common/file_system.h"

namespace mdr {

// How a run goes about its work. Every way gives the same bulletins: the
// program takes the fastest for its machine, and tests compare them.
struct RunMethod {
  // Threads for reading the logs ahead, drawing and writing at the same time.
  Concurrency concurrency;
  // The output pass reads the logs from the top again, instead of starting
  // where the first call it shows was found.
  bool outputPassFromTheTop = false;
};

// What a run takes from the world around it, read once at the start.
struct RunEnvironment {
  Console& console;
  // Every call on a file goes through this: the system's own, or in tests
  // one that fails some of them.
  FileSystem& files;
  Date today;
  std::string programDirectory;  // with its closing separator, or empty
  RunMethod method;
};

// Runs the program with its parameters and returns the exit status: 0 on
// success, or the error code's low 8 bits after its message.
int runMdr(const std::vector<std::string>& parameters, const RunEnvironment& environment);

}  // namespace mdr
