// What a run does when the world around it fails or changes: the logs grow
// between the passes, the process is killed or interrupted, files cannot be
// read or written, and how much it holds while it reads a large log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e_support.h"

namespace mdr::e2e {
namespace {

// Writes a log of about `megabytes` MiB: many calls of one day.
void writeLargeLog(const std::filesystem::path& path, size_t megabytes) {
  std::ofstream out(path, std::ios::binary);
  std::string block;
  for (int i = 0; i < 2000; ++i)
    block += logCall(logTime(10 + i % 12, i % 60), "Caller " + std::to_string(i));
  for (size_t written = 0; written < megabytes << 20; written += block.size()) out << block;
}

// The temporary bulletins of a run in `directory`, by their names.
std::vector<std::string> temporaryFiles(const TempDir& dir) {
  std::vector<std::string> names;
  for (const std::string& name : dir.list())
    if (name.rfind(".mdr.", 0) == 0) names.push_back(name);
  return names;
}

// Whether the program waits for a reader to open a named pipe it opens.
bool waitsOnPipe(const StartedProgram& run) {
  std::ifstream wchan("/proc/" + std::to_string(run.pid()) + "/wchan");
  std::string where;
  wchan >> where;
  return where == "wait_for_partner";
}

// Waits until `ready` holds, for at most half a minute.
template <typename Ready>
bool waitFor(Ready ready) {
  for (int i = 0; i < 15000; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST(Faults, CallsAddedWhileTheBulletinIsWrittenWaitForTheNextRun) {
  MDR_SKIP_UNDER_LAUNCHER("a named pipe and the Linux binary started directly");
  // The ANSI bulletin is a pipe: the run stops when it opens it, after it has
  // counted the calls. A call is added then; the bulletin must not show it. The
  // log is larger than what a read takes in at once, so the rest of it is read
  // after the pipe opens.
  for (const char* mode : {"", "CALLCOUNT = 30000\r\n"}) {
    TempDir dir;
    std::string log;
    for (int i = 0; i < 20000; ++i) log += logCall(logTime(9 + i / 3000, i % 60), "Early Caller");
    dir.write("system.log", log);
    dir.write("mdr-201.cnf", std::string("CONFIG = A20L07\r\nHEIGHT = 32000\r\n") + mode);
    ASSERT_EQ(mkfifo(dir.file("mdr.ans").c_str(), 0600), 0);
    StartedProgram run = startMdr(dir.path(), {"/CNF=mdr-201.cnf"});
    ASSERT_TRUE(waitFor([&] { return waitsOnPipe(run); }));
    {
      std::ofstream append(dir.file("system.log"), std::ios::binary | std::ios::app);
      append << logCall(logTime(23, 0), "Late Caller");
    }
    int pipe = open(dir.file("mdr.ans").c_str(), O_RDONLY);
    ASSERT_GE(pipe, 0);
    char chunk[4096];
    while (read(pipe, chunk, sizeof chunk) > 0) {
    }
    close(pipe);
    ASSERT_EQ(run.wait().exitStatus, 0);
    std::vector<std::string> names = tableRows(dir.read("mdr.asc"));
    EXPECT_EQ(names.size(), 20000u) << mode;
    EXPECT_EQ(std::count(names.begin(), names.end(), "Late Caller"), 0) << mode;
  }
}

class Interrupted : public ::testing::TestWithParam<int> {};

TEST_P(Interrupted, InTheMiddleOfTheOutputPassTheEarlierBulletinsStay) {
  // A launcher such as wine passes an interrupt on as a console Ctrl-C, and
  // nothing else.
  if (!testLauncher().empty() && GetParam() != SIGINT)
    GTEST_SKIP() << "only an interrupt reaches the program through a launcher";
  // Some 500 KB of either bulletin: many times what the pipe below holds.
  std::string log;
  for (int i = 0; i < 2000; ++i)
    log += logCall(logTime(8 + i / 200, i % 60), "Caller " + std::to_string(i));
  // Each bulletin in turn is a named pipe that the test reads, and the other
  // a regular file holding an earlier bulletin. Once the pipe's first byte
  // has come, the run is in the middle of the output pass, the other
  // bulletin's temporary file beside it; it can go no further than the pipe
  // takes, and the test takes nothing more.
  for (const std::string piped : {"mdr.asc", "mdr.ans"}) {
    SCOPED_TRACE(piped + " is a named pipe");
    const std::string kept = piped == "mdr.asc" ? "mdr.ans" : "mdr.asc";
    TempDir dir;
    dir.write("system.log", log);
    dir.write("mdr-201.cnf", "CONFIG = V5R07 A200L07\r\n");
    dir.write(kept, "earlier bulletin");
    ASSERT_EQ(mkfifo(dir.file(piped).c_str(), 0600), 0);
    // Opened before the run starts, so that the run's open does not wait,
    // and without waiting, so that a run that never opens it cannot hold the
    // test; then made as small as a pipe can be.
    const int pipe = open(dir.file(piped).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(pipe, 0);
    fcntl(pipe, F_SETPIPE_SZ, 4096);
    StartedProgram run = startMdr(dir.path(), {"/CNF=mdr-201.cnf"});
    pollfd ready{pipe, POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 30000), 1) << "no bulletin within half a minute";
    char first = 0;
    ASSERT_EQ(read(pipe, &first, 1), 1);
    EXPECT_EQ(first, '\x05');
    ASSERT_EQ(temporaryFiles(dir).size(), 1u);

    run.signal(GetParam());
    RunResult ended = run.wait();
    close(pipe);
    if (testLauncher().empty()) {
      EXPECT_EQ(ended.signal, GetParam());
    } else {
      EXPECT_NE(ended.exitStatus, 0);
    }
    EXPECT_EQ(dir.read(kept), "earlier bulletin");
    // An interrupt or a request to stop cleans up; a kill cannot.
    if (GetParam() != SIGKILL) {
      EXPECT_EQ(temporaryFiles(dir), std::vector<std::string>{});
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, ::testing::Values(SIGINT, SIGTERM, SIGKILL));

TEST(Faults, WhatKilledRunsLeftIsRemovedAfterAnHour) {
  TempDir dir;
  dir.write("system.log", logCall(logTime(9, 0), "Some Caller"));
  dir.write("mdr-201.cnf", "CONFIG = A20L07\r\n");
  // Temporary bulletins of a run killed two hours ago; the rest is not the
  // program's to remove: a run going on now, the second name of a bulletin
  // that a run going on now is replacing (the bulletin was written long ago,
  // the second name was given just now), and names that are not those of the
  // bulletins' temporary files.
  const std::vector<std::string> stale = {".mdr.ans.k1lled", ".mdr.asc.Ab3De9"};
  const std::vector<std::string> kept = {
      ".mdr.ans.fresh1", ".mdr.ans.wayb4k.old", ".mdr.ans.toolong",   ".mdr.ans.ab-123",
      ".mdr.txt.abc123", "mdr.ans.abc123",      ".mdr.ans.abc123.new"};
  auto twoHoursAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  for (const auto& names : {stale, kept})
    for (const std::string& name : names) {
      dir.write(name, "left");
      if (name != ".mdr.ans.fresh1") std::filesystem::last_write_time(dir.file(name), twoHoursAgo);
    }
  RunResult run = runMdr(dir.path(), {"/CNF=mdr-201.cnf"});
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  for (const std::string& name : stale) EXPECT_FALSE(dir.exists(name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(dir.exists(name)) << name;
}

TEST(Faults, TwoRunsAtOnceEachLeaveWholeBulletins) {
  TempDir dir;
  writeLargeLog(dir.file("system.log"), 16);
  dir.write("mdr-201.cnf", "CONFIG = A20L07 V8R07\r\nCALLCOUNT = 20000\r\n");
  ASSERT_EQ(runMdr(dir.path(), {"/CNF=mdr-201.cnf"}).exitStatus, 0);
  const std::string ansi = dir.read("mdr.ans"), ascii = dir.read("mdr.asc");
  for (int round = 0; round < 3; ++round) {
    StartedProgram first = startMdr(dir.path(), {"/CNF=mdr-201.cnf"});
    StartedProgram second = startMdr(dir.path(), {"/CNF=mdr-201.cnf"});
    for (StartedProgram* run : {&first, &second}) {
      RunResult ended = run->wait();
      ASSERT_EQ(ended.exitStatus, 0) << ended.signal;
    }
    EXPECT_TRUE(dir.read("mdr.ans") == ansi) << round;
    EXPECT_TRUE(dir.read("mdr.asc") == ascii) << round;
    EXPECT_EQ(temporaryFiles(dir), std::vector<std::string>{}) << round;
  }
}

// Runs `command` as an unprivileged user when the tests run as root, since
// root reads and writes past any permission.
RunOptions asUnprivilegedUser(const TempDir& dir) {
  RunOptions options;
  if (geteuid() == 0) {
    chmod(dir.path().c_str(), 0777);
    options.program = "setpriv";
    options.environment = {};
  }
  return options;
}

std::vector<std::string> withProgram(const RunOptions& options,
                                     std::vector<std::string> arguments) {
  if (options.program == "setpriv")
    arguments.insert(arguments.begin(),
                     {"--reuid=65534", "--regid=65534", "--clear-groups", MDR_BINARY});
  return arguments;
}

TEST(Faults, FilesWithoutPermission) {
  MDR_SKIP_UNDER_LAUNCHER("permission bits and the Linux binary run as another user");
  if (geteuid() == 0 && system("setpriv --version > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "needs setpriv to run without root's rights";
  }
  {
    // A log that may not be read is passed over like one that does not exist.
    TempDir dir;
    RunOptions options = asUnprivilegedUser(dir);
    dir.write("mdr-201.cnf",
              "CONFIG = A20L07\r\nMULTINODE = YES\r\nLOGNAME = a.log\r\n"
              "LOGNAME = b.log\r\n");
    dir.write("a.log", logCall(logTime(9, 0), "Readable Caller"));
    dir.write("b.log", logCall(logTime(9, 5), "Hidden Caller"));
    chmod(dir.file("mdr-201.cnf").c_str(), 0644);
    chmod(dir.file("a.log").c_str(), 0644);
    chmod(dir.file("b.log").c_str(), 0000);
    RunResult run = runMdr(dir.path(), withProgram(options, {"/CNF=mdr-201.cnf"}), options);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(tableRows(dir.read("mdr.asc")), std::vector<std::string>{"Readable Caller"});
  }
  {
    // A bulletin folder that may not be written to: error 6, and nothing changes.
    TempDir dir;
    RunOptions options = asUnprivilegedUser(dir);
    dir.write("mdr-201.cnf", "CONFIG = A20L07\r\n");
    dir.write("system.log", logCall(logTime(9, 0), "Some Caller"));
    dir.write("shown/mdr.ans", "earlier");
    chmod(dir.file("mdr-201.cnf").c_str(), 0644);
    chmod(dir.file("system.log").c_str(), 0644);
    chmod(dir.file("shown/mdr.ans").c_str(), 0666);
    chmod(dir.file("shown").c_str(), 0555);
    RunResult run = runMdr(
        dir.path(), withProgram(options, {"/CNF=mdr-201.cnf", "/ANS=shown/mdr.ans"}), options);
    EXPECT_EQ(run.exitStatus, 250);
    EXPECT_TRUE(endsWith(run.output, errorText(6, "Can't create \"shown/mdr.ans\".\n")))
        << run.output;
    EXPECT_EQ(dir.read("shown/mdr.ans"), "earlier");
  }
}

struct ChildRun {
  int status = 0;
  long peakKilobytes = 0;
};

// Runs mdr in `dir` with nothing open but the three standard streams and, when
// `files` is not 0, no room to open more than that many descriptors in all;
// when `cores` is not 0, on that many of the machine's cores.
ChildRun runAlone(const TempDir& dir, rlim_t files = 0, int cores = 0) {
  pid_t child = fork();
  if (child == 0) {
    cpu_set_t allowed;
    if (cores > 0 && sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
      cpu_set_t chosen;
      CPU_ZERO(&chosen);
      for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &chosen), ++taken;
      sched_setaffinity(0, sizeof chosen, &chosen);
    }
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    for (int fd = 3; fd < 4096; ++fd) close(fd);
    if (files != 0) {
      struct rlimit limit = {files, files};
      setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    execl(MDR_BINARY, MDR_BINARY, "/CNF=mdr-201.cnf", static_cast<char*>(nullptr));
    _exit(127);
  }
  ChildRun run;
  struct rusage usage {};
  wait4(child, &run.status, 0, &usage);
  run.peakKilobytes = usage.ru_maxrss;
  return run;
}

TEST(Faults, SixteenLogsAndTwoBulletinsFitIntoTwentyOneDescriptors) {
  MDR_SKIP_UNDER_LAUNCHER("a limit on descriptors and the Linux binary started directly");
  if (getenv("ASAN_OPTIONS") != nullptr) {
    GTEST_SKIP() << "the sanitizers open files of their own when a thread starts";
  }
  // Standard input, output and error, sixteen logs and two bulletins: nothing
  // else stays open, the configuration file included.
  TempDir dir;
  std::string config = "CONFIG = A20L07\r\nMULTINODE = YES\r\n";
  for (int node = 1; node <= 16; ++node) {
    std::string name = "node" + std::to_string(node) + ".log";
    config += "LOGNAME = " + name + "\r\n";
    dir.write(name, logCall(logTime(8, node), "Node " + std::to_string(node)));
  }
  dir.write("mdr-201.cnf", config);
  ChildRun run = runAlone(dir, 21);
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
  EXPECT_EQ(tableRows(dir.read("mdr.asc")).size(), 16u);
}

TEST(Faults, MemoryDoesNotGrowWithTheLogs) {
  if (getenv("ASAN_OPTIONS") != nullptr || getenv("MDR_TEST_LAUNCHER") != nullptr)
    GTEST_SKIP() << "the sanitizers and launchers hold memory of their own";
  long peaks[2];
  const size_t sizes[2] = {10, 80};
  for (int i = 0; i < 2; ++i) {
    TempDir dir;
    writeLargeLog(dir.file("system.log"), sizes[i]);
    dir.write("mdr-201.cnf", "CONFIG = A20L07\r\nCALLCOUNT = 10\r\n");
    // A larger log earns more threads, up to one a core: on a few cores both
    // logs earn all of them, and the memory is what the log itself costs.
    ChildRun run = runAlone(dir, 0, 4);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0);
    peaks[i] = run.peakKilobytes;
  }
  // Eight times the log may cost a little more for batches still in flight
  // when the threads stop, never memory that grows with the log.
  EXPECT_LT(peaks[1], peaks[0] * 11 / 10 + 512) << peaks[0] << " KiB, then " << peaks[1] << " KiB";
  EXPECT_LT(peaks[1], 8 * 1024);
}

}  // namespace
}  // namespace mdr::e2e
