#include "e2e_support.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

extern char** environ;

namespace mdr::e2e {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mdr-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests may take permissions away; give them back so the tree can go.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path target = path_ / name;
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << target;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << (path_ / name);
    return {};
  }
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool TempDir::exists(const std::string& name) const {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path_ / name, ignored));
}

std::vector<std::string> TempDir::list() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const std::string& testProgram() {
  static const std::string program = [] {
    const char* chosen = std::getenv("MDR_TEST_PROGRAM");
    return std::string(chosen != nullptr && *chosen != '\0' ? chosen : MDR_BINARY);
  }();
  return program;
}

const std::vector<std::string>& testLauncher() {
  static const std::vector<std::string> launcher = [] {
    std::vector<std::string> words;
    const char* chosen = std::getenv("MDR_TEST_LAUNCHER");
    std::istringstream text(chosen != nullptr ? chosen : "");
    for (std::string word; text >> word;) words.push_back(word);
    return words;
  }();
  return launcher;
}

namespace {

// One start of the command; what the launcher writes to standard error is
// passed on to ours and kept, so that a failure of the launcher can be told apart.
RunResult runOnce(const std::filesystem::path& directory, std::vector<std::string> command,
                  std::vector<std::string> environment, bool terminal,
                  std::string& launcherErrors) {
  // [0] is read here, [1] is the child's standard output.
  int pipeEnds[2];
  if (terminal) {
    struct termios raw {};
    cfmakeraw(&raw);
    if (openpty(&pipeEnds[0], &pipeEnds[1], nullptr, &raw, nullptr) != 0)
      throw std::runtime_error("openpty failed");
  } else if (pipe(pipeEnds) != 0) {
    throw std::runtime_error("pipe failed");
  }
  FILE* errors = std::tmpfile();
  if (errors == nullptr) throw std::runtime_error("tmpfile failed");
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    dup2(fileno(errors), STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    if (chdir(directory.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    for (auto& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& setting : environment) envp.push_back(setting.data());
    envp.push_back(nullptr);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  RunResult result;
  char chunk[65536];
  for (;;) {
    ssize_t got = read(pipeEnds[0], chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // a terminal's end, once the child has closed it, reads as EIO
    result.output.append(chunk, static_cast<size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);

  launcherErrors.clear();
  std::rewind(errors);
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, errors)) > 0;)
    launcherErrors.append(chunk, got);
  std::fclose(errors);
  std::cerr << launcherErrors;
  return result;
}

// wine now and then loses the connection to its server as a program starts;
// the program never ran then, and starting it again is the honest answer.
bool launcherLostItsServer(const RunResult& run, const std::string& launcherErrors) {
  return !testLauncher().empty() && run.exitStatus != 0 &&
         launcherErrors.find("wine client error") != std::string::npos;
}

}  // namespace

RunResult runMdr(const std::filesystem::path& directory, const std::vector<std::string>& arguments,
                 const RunOptions& options) {
  std::vector<std::string> command;
  if (options.fakeTime) {
    command.push_back("faketime");
    command.push_back(*options.fakeTime);
  }
  // Other programs that a test starts, such as timeout, run as they are.
  if (options.program == testProgram())
    command.insert(command.end(), testLauncher().begin(), testLauncher().end());
  command.push_back(options.program);
  command.insert(command.end(), arguments.begin(), arguments.end());

  // The child's environment: ours, the test's additions and, under faketime, a
  // sanitizer setting that tolerates the preloaded library coming first.
  std::vector<std::string> environment;
  std::string asanOptions = "ASAN_OPTIONS=";
  auto replaced = [&](const std::string& setting) {
    std::string name = setting.substr(0, setting.find('=') + 1);
    return std::any_of(options.environment.begin(), options.environment.end(),
                       [&](const std::string& added) { return added.rfind(name, 0) == 0; });
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string setting(*entry);
    if (setting.rfind("ASAN_OPTIONS=", 0) == 0)
      asanOptions = setting;
    else if (!replaced(setting))
      environment.push_back(setting);
  }
  if (options.fakeTime) asanOptions += ":verify_asan_link_order=0";
  environment.push_back(asanOptions);
  environment.insert(environment.end(), options.environment.begin(), options.environment.end());

  std::string launcherErrors;
  RunResult result = runOnce(directory, command, environment, options.terminal, launcherErrors);
  for (int retry = 0; retry < 3 && launcherLostItsServer(result, launcherErrors); ++retry) {
    std::cerr << "(the launcher lost its server; starting the program again)\n";
    result = runOnce(directory, command, environment, options.terminal, launcherErrors);
  }
  return result;
}

std::vector<std::string> tableRows(const std::string& ascii) {
  std::vector<std::string> rows;
  // Only the rows of the table stand between two double bars; the border lines have corners.
  for (size_t pos = ascii.find('\xBA'); pos != std::string::npos;) {
    size_t end = ascii.find('\xBA', pos + 1);
    if (end == std::string::npos) break;
    std::string row = ascii.substr(pos + 1, end - pos - 1);
    std::replace(row.begin(), row.end(), '\xB3', ' ');
    size_t first = row.find_first_not_of(' ');
    rows.push_back(first == std::string::npos
                       ? std::string()
                       : row.substr(first, row.find_last_not_of(' ') - first + 1));
    pos = ascii.find('\xBA', end + 1);
  }
  return rows;
}

std::string errorText(int number, const std::string& message) {
  return "\nMDR Error " + std::to_string(number) + ": " + message;
}

}  // namespace mdr::e2e
