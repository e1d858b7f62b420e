// The four parameters that name the configuration file, the log and the two
// bulletins, and the texts the program prints before it reads anything.
#pragma once

#include <string>
#include <vector>

#include "common/console.h"
#include "common/settings.h"

namespace mdr {

void printBanner(Console& console);
void printUsage(Console& console);

// Prints the banner, sets the default configuration path in `programDirectory`
// and applies the parameters. Errors -13 and -14, each after the usage text.
// Returns false when the only parameter asks for the usage text ("--help")
// or the banner alone ("--version"): both are printed, and the run is done.
bool readCommandLine(const std::vector<std::string>& parameters,
                     const std::string& programDirectory, Settings& settings, Console& console);

// The directory of the running program with its closing separator, or the
// empty text when it cannot be told.
std::string programDirectory(const char* argument0);

}  // namespace mdr
