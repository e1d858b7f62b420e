// mdr: writes the "today's callers" bulletin of a dial-up board from its logs.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>
#include <sched.h>
#include <unistd.h>
#endif

#include "common/console.h"
#include "output/bulletin_file.h"
#include "run/command_line.h"
#include "run/run.h"

namespace {

mdr::Date localDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return {static_cast<uint8_t>(local.tm_mday), static_cast<uint8_t>(local.tm_mon + 1),
          static_cast<uint16_t>(local.tm_year + 1900)};
}

// What standard output shows. Only a terminal that shows UTF-8 gets the
// program's own texts in UTF-8; a file or a pipe gets the bytes themselves.
mdr::ConsoleCharset standardOutputCharset() {
#ifdef _WIN32
  DWORD mode = 0;
  if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) return mdr::ConsoleCharset::kBytes;
  // A console of code page 437 shows the bytes as they are meant; one of any
  // other set but UTF-8 gets them as they are too.
  return GetConsoleOutputCP() == CP_UTF8 ? mdr::ConsoleCharset::kUtf8 : mdr::ConsoleCharset::kBytes;
#else
  if (isatty(STDOUT_FILENO) != 1) return mdr::ConsoleCharset::kBytes;
  // The locale is asked for its character set alone, and put back at once:
  // everything else reads bytes as bytes.
  bool utf8 = setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  setlocale(LC_CTYPE, "C");
  return utf8 ? mdr::ConsoleCharset::kUtf8 : mdr::ConsoleCharset::kBytes;
#endif
}

// The cores this process may run on: all of the machine's, unless it was
// started on a few of them (taskset, a container's share).
unsigned usableCores() {
#if defined(__linux__)
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
    return static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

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
  mdr::StandardOutput console(standardOutputCharset());
  mdr::NativeFileSystem files;
  // The only place that asks how many cores there are: every thread the run
  // starts is counted from this answer.
  mdr::Concurrency concurrency{usableCores()};
  mdr::RunEnvironment environment{console,
                                  files,
                                  localDate(),
                                  mdr::programDirectory(argc > 0 ? argv[0] : nullptr),
                                  {concurrency}};
  int status = mdr::runMdr(parameters, environment);
  std::fflush(stdout);
  return status;
}
