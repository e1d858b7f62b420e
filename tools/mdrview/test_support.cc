#include "test_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "cp437.h"
#include "utf8.h"

namespace mdrview::testing {
namespace {

std::string readWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void trimLines(std::vector<std::string>& lines) {
  for (std::string& line : lines) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
}

std::string fromCp437(std::string_view bytes) {
  std::string out;
  for (char byte : bytes) appendUtf8(out, cp437ToUnicode(static_cast<unsigned char>(byte)));
  return out;
}

}  // namespace

std::string readTestData(const std::string& name) {
  return readWhole(std::filesystem::path(MDRVIEW_TESTDATA) / name);
}

std::vector<std::string> screenLines(const Screen& screen) {
  std::vector<std::string> lines;
  for (int row = 0; row < screen.height(); ++row) {
    std::string line;
    for (int column = 0; column < screen.width(); ++column) {
      appendUtf8(line, screen.at(row, column).character);
    }
    lines.push_back(line);
  }
  trimLines(lines);
  return lines;
}

std::vector<std::string> asciiPageLines(const std::string& page, int width) {
  std::string_view rest(page);
  if (!rest.empty() && rest.front() == '\f') rest.remove_prefix(1);
  std::vector<std::string> lines;
  while (!rest.empty()) {
    size_t end = width > 0 ? std::min<size_t>(static_cast<size_t>(width), rest.size())
                           : std::min(rest.find("\r\n"), rest.size());
    lines.push_back(fromCp437(rest.substr(0, end)));
    rest.remove_prefix(end);
    if (width == 0 && !rest.empty()) rest.remove_prefix(2);
  }
  trimLines(lines);
  return lines;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mdrview-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::read(const std::string& name) const {
  return readWhole(file(name));
}

Finished runProgram(const std::vector<std::string>& command, const std::string& input) {
  // Files rather than pipes: nothing can block however much the child writes.
  TempDir scratch;
  std::filesystem::path in = scratch.file("in"), out = scratch.file("out"),
                        err = scratch.file("err");
  std::ofstream(in, std::ios::binary) << input;

  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    int inFd = open(in.c_str(), O_RDONLY);
    int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (inFd < 0 || outFd < 0 || errFd < 0) _exit(126);
    dup2(inFd, STDIN_FILENO);
    dup2(outFd, STDOUT_FILENO);
    dup2(errFd, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  Finished finished;
  finished.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  finished.out = scratch.read("out");
  finished.err = scratch.read("err");
  return finished;
}

}  // namespace mdrview::testing
