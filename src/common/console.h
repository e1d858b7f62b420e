// Where the run's messages go: standard output in the program, a string in tests.
//
// The program's own texts are code page 437, like the bulletins: the banner's
// rule is a row of 0xC4. A terminal that shows UTF-8 would show that as a row
// of replacement characters, so there they are written as their characters in
// UTF-8. A file or a pipe gets the bytes exactly. What the user wrote (paths,
// configuration values) is never converted, so it is printed by a call of its own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace mdr {

// The character set of what the console shows, read once at start.
enum class ConsoleCharset : uint8_t {
  kBytes,  // a file, a pipe, or a terminal of code page 437 (or of any other set)
  kUtf8,   // a terminal that shows UTF-8
};

// What standard output shows, asked once at start. Only a terminal that shows
// UTF-8 gets the program's own texts in UTF-8; a file or a pipe gets the
// bytes themselves.
ConsoleCharset standardOutputCharset();

// `text`, code page 437, with every byte above 0x7F written as its character in UTF-8.
std::string codePage437AsUtf8(std::string_view text);

class Console {
 public:
  explicit Console(ConsoleCharset charset) : charset_(charset) {}
  virtual ~Console() = default;

  // One of the program's own texts.
  void print(std::string_view text) {
    if (charset_ == ConsoleCharset::kUtf8)
      write(codePage437AsUtf8(text));
    else
      write(text);
  }
  // A text from the user (a path, a value), exactly as it was given.
  void printUserText(std::string_view text) { write(text); }
  // A line that names a file: the program's label, then the user's path.
  void printPathLine(std::string_view label, std::string_view path) {
    print(label);
    printUserText(path);
    print("\n");
  }

 protected:
  virtual void write(std::string_view bytes) = 0;

 private:
  ConsoleCharset charset_;
};

class StandardOutput : public Console {
 public:
  explicit StandardOutput(ConsoleCharset charset) : Console(charset) {}

 protected:
  void write(std::string_view bytes) override {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  }
};

class CapturedOutput : public Console {
 public:
  explicit CapturedOutput(ConsoleCharset charset = ConsoleCharset::kBytes) : Console(charset) {}
  const std::string& text() const { return text_; }

 protected:
  void write(std::string_view bytes) override { text_ += bytes; }

 private:
  std::string text_;
};

}  // namespace mdr
