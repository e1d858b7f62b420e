// The report as text for the SysOp: one finding a line, as a compiler names
// a place in a file, then the calls when they are asked for, then a summary.
#pragma once

#include "check/report.h"
#include "common/console.h"

namespace mdr {

void writeTextReport(const CheckReport& report, Console& console);

}  // namespace mdr
