// mdr: writes the "today's callers" bulletin of a dial-up board from its logs.

#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "common/concurrency.h"
#include "common/console.h"
#include "common/date.h"
#include "config/command_line.h"
#include "output/bulletin_file.h"
#include "run/run.h"

namespace {

#ifdef _WIN32
constexpr const char* kNullDevice = "NUL";
#else
constexpr const char* kNullDevice = "/dev/null";
#endif

}  // namespace

int main(int argc, char** argv) {
  // Only standard output is used. The others point at the null device, so
  // that no log or bulletin can ever be opened as descriptor 0 or 2.
  if (std::freopen(kNullDevice, "r", stdin) == nullptr) std::fclose(stdin);
  if (std::freopen(kNullDevice, "w", stderr) == nullptr) std::fclose(stderr);
#ifdef _WIN32
  // The messages end in "\n" alone, as on every other system: the C runtime
  // must not turn them into "\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  mdr::removeTemporaryBulletinsOnSignals();

  std::vector<std::string> parameters(argv + (argc > 0 ? 1 : 0), argv + argc);
  mdr::StandardOutput console(mdr::standardOutputCharset());
  mdr::NativeFileSystem files;
  // The one time the run asks how many cores there are: every thread it
  // starts is counted from this answer.
  const mdr::Concurrency concurrency = mdr::machineConcurrency();
  mdr::RunEnvironment environment{console,
                                  files,
                                  mdr::localDate(),
                                  mdr::programDirectory(argc > 0 ? argv[0] : nullptr),
                                  {concurrency}};
  int status = mdr::runMdr(parameters, environment);
  std::fflush(stdout);
  return status;
}
