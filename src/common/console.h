// Where the run's messages go: standard output in the program, a string in tests.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace mdr {

class Console {
 public:
  virtual ~Console() = default;
  virtual void print(std::string_view text) = 0;
};

class StandardOutput : public Console {
 public:
  void print(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stdout); }
};

class CapturedOutput : public Console {
 public:
  void print(std::string_view text) override { text_ += text; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace mdr
