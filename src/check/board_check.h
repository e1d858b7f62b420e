// The whole check of a board: reads what mdr with the same parameters would
// read, as mdr reads it, and tells what mdr would do with it. Nothing is
// written: every call on a file goes through `files`, and none of them writes.
#pragma once

#include <string>
#include <vector>

#include "check/report.h"
#include "common/concurrency.h"
#include "common/date.h"
#include "common/file_system.h"

namespace mdr {

struct CheckRequest {
  std::vector<std::string> mdrParameters;  // /CNF=, /LOG=, /ANS=, /ASC= as given
  std::string programDirectory;            // where mdr looks for mdr-201.cnf by default
  Date day;                                // taken as today
  bool listCalls = false;
  Concurrency concurrency;  // threads the check may keep busy
};

CheckReport checkBoard(const CheckRequest& request, FileSystem& files);

}  // namespace mdr
