/*
 * Runs child processes through fork and exec, with standard streams set up by the parent
 * beforehand. A foreground run reads the child's output to its end, then reaps the child and
 * collects its errors. A background run keeps just the process id, which tells whether there is
 * still a child to signal, wait for or kill. Both share one way to start a child and one way to
 * decode how it ended.
 */
#include "support/program.h"

#include <errno.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

extern char** environ;

namespace test_support {

namespace {

// The test's environment less what `added` replaces, then `added`.
std::vector<std::string> environmentWith(const std::vector<std::string>& added) {
  auto replaced = [&](const std::string& setting) {
    // The name keeps its "=", so that an added "HOME=/x" replaces "HOME=/root" but leaves
    // "HOMEDIR=/y" alone.
    std::string name = setting.substr(0, setting.find('=') + 1);
    return std::any_of(added.begin(), added.end(),
                       [&](const std::string& ours) { return ours.rfind(name, 0) == 0; });
  };
  std::vector<std::string> settings;
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (!replaced(*entry)) settings.push_back(*entry);
  settings.insert(settings.end(), added.begin(), added.end());
  return settings;
}

// The pointers lead into the strings of `words`, which must outlive them unchanged. The closing
// null is the end mark that exec needs.
std::vector<char*> pointersTo(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A temporary file holding `bytes`, read from its start.
FILE* fileHolding(const std::string& bytes) {
  FILE* file = std::tmpfile();
  if (file == nullptr) throw std::runtime_error("tmpfile failed");
  // Flushed because the child reads the descriptor and would not see bytes still in the stdio
  // buffer.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0)
    throw std::runtime_error("cannot write a program's input");
  // The child shares the file's offset, so without this it would start reading at the end.
  std::rewind(file);
  return file;
}

std::string contentOf(FILE* file) {
  std::string content;
  std::rewind(file);
  char chunk[65536];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
    content.append(chunk, got);
  return content;
}

// Starts `command` with the given descriptors as its standard streams (-1:
// the test's own). Everything the child needs is made before the fork.
pid_t startChild(const std::vector<std::string>& command, const ProgramOptions& options, int input,
                 int output, int errors) {
  if (command.empty()) throw std::runtime_error("no program to run");
  std::vector<std::string> words = command;
  std::vector<std::string> settings = environmentWith(options.environment);
  std::vector<char*> argv = pointersTo(words);
  std::vector<char*> envp = pointersTo(settings);
  const char* directory = options.directory.empty() ? nullptr : options.directory.c_str();
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child > 0) return child;
  const int streams[3] = {input, output, errors};
  // A copy made by dup2 lacks the close-on-exec flag, so it stays open in the new program.
  for (int target = 0; target < 3; ++target)
    if (streams[target] >= 0 && dup2(streams[target], target) < 0) _exit(126);
  for (int stream : streams)
    if (stream > STDERR_FILENO) close(stream);
  if (directory != nullptr && chdir(directory) != 0) _exit(127);
  execvpe(argv[0], argv.data(), envp.data());
  // _exit rather than exit, so that the child neither flushes stdio buffers copied from the test
  // nor runs its exit handlers.
  _exit(127);
}

ProgramRun endOf(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    // A signal that the test handles can interrupt the wait, which is then taken up again.
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  ProgramRun run;
  // The field that does not apply keeps its default: a child ended by SIGKILL gives exitStatus -1
  // and signal 9.
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace

ProgramRun runProgram(const std::vector<std::string>& command, const ProgramOptions& options) {
  // [0] is read here, [1] is the child's standard output.
  int ends[2];
  if (options.terminal) {
    // Raw mode turns off the output processing that would turn LF into CR LF.
    struct termios raw {};
    cfmakeraw(&raw);
    if (openpty(&ends[0], &ends[1], nullptr, &raw, nullptr) != 0)
      throw std::runtime_error("openpty failed");
    // openpty takes no close-on-exec flag, unlike pipe2, so the reading end is marked afterwards
    // to keep it out of the new program.
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
  } else if (pipe2(ends, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  // Files rather than pipes: nothing blocks however much the child writes there.
  FILE* errors = std::tmpfile();
  if (errors == nullptr) throw std::runtime_error("tmpfile failed");
  FILE* input = options.input ? fileHolding(*options.input) : nullptr;
  pid_t child = startChild(command, options, input ? fileno(input) : -1, ends[1], fileno(errors));
  // While the test held a writing end of its own, the loop below would never see the end of the
  // output.
  close(ends[1]);
  if (input != nullptr) std::fclose(input);

  std::string output;
  char chunk[65536];
  for (;;) {
    ssize_t got = read(ends[0], chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // a terminal's end, once the child has closed it, reads as EIO
    output.append(chunk, static_cast<size_t>(got));
  }
  close(ends[0]);
  // Reaped only after the output is drained: a child blocks on a full pipe, so waiting first could
  // hang.
  ProgramRun run = endOf(child);
  run.output = std::move(output);
  run.errors = contentOf(errors);
  std::fclose(errors);
  return run;
}

StartedProgram::StartedProgram(const std::vector<std::string>& command,
                               const ProgramOptions& options) {
  int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0) throw std::runtime_error("cannot open /dev/null");
  FILE* input = options.input ? fileHolding(*options.input) : nullptr;
  try {
    // Standard error is passed as -1 and so stays the test's own.
    pid_ = startChild(command, options, input ? fileno(input) : -1, nowhere, -1);
  } catch (...) {
    // Both are plain handles without a destructor, so a failed start must release them by hand.
    close(nowhere);
    if (input != nullptr) std::fclose(input);
    throw;
  }
  close(nowhere);
  if (input != nullptr) std::fclose(input);
}

StartedProgram::~StartedProgram() {
  if (pid_ <= 0) return;
  // SIGKILL cannot be caught. The wait after it reaps the child, which would otherwise stay a
  // zombie.
  kill(pid_, SIGKILL);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void StartedProgram::signal(int number) const {
  // kill with -1 would signal every process the test may signal, hence the check.
  if (pid_ > 0) kill(pid_, number);
}

ProgramRun StartedProgram::wait() {
  if (pid_ <= 0) throw std::runtime_error("the program was waited for already");
  ProgramRun run = endOf(pid_);
  // Once reaped, the id may be given to another process, so it must not be used again.
  pid_ = -1;
  return run;
}

}  // namespace test_support
