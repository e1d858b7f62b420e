/*
 * Turns JSON text into a tree of JsonValue and reads it back through accessors that throw
 * std::runtime_error when a value is of another kind or a member is absent. JsonValue::parse hands
 * the text to a JsonParser, whose functions call one another for nested values and share one
 * offset that moves forward as they read. Arrays and objects are held by shared pointers, so
 * copies of a value share them.
 */
#include "json_value.h"

#include <cstdlib>
#include <stdexcept>

namespace mdr::check_test {

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  // Only blanks may follow the value: "{} x" fails at offset 3 instead of passing as an empty
  // object.
  JsonValue document() {
    JsonValue value = parseValue();
    skipSpace();
    if (at_ != text_.size()) fail("text after the value");
    return value;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(at_));
  }
  void skipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  // The '\0' at the end of the text matches no token, so callers can test for a character without
  // checking the length first and then fail in the usual way.
  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  void expect(char c) {
    if (peek() != c) fail(std::string("expected '") + c + "'");
    ++at_;
  }
  // Moves on only after a full match, so parseValue can try one word after another from the same
  // place.
  bool literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  JsonValue parseValue() {
    skipSpace();
    JsonValue value;
    char c = peek();
    if (c == '{') {
      value.value_ = parseObject();
    } else if (c == '[') {
      value.value_ = parseArray();
    } else if (c == '"') {
      value.value_ = parseString();
    } else if (literal("true")) {
      value.value_ = true;
    } else if (literal("false")) {
      value.value_ = false;
    } else if (literal("null")) {
      value.value_ = std::monostate{};
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t start = at_;
      if (peek() == '-') ++at_;
      while (at_ < text_.size() &&
             std::string_view("0123456789.eE+-").find(text_[at_]) != std::string_view::npos)
        ++at_;
      // strtod needs a terminated string, which a view into the text is not, hence the copy.
      value.value_ = std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr);
    } else {
      fail("no value");
    }
    return value;
  }

  std::shared_ptr<JsonValue::Object> parseObject() {
    auto object = std::make_shared<JsonValue::Object>();
    expect('{');
    skipSpace();
    if (peek() == '}') {
      ++at_;
      return object;
    }
    for (;;) {
      skipSpace();
      std::string key = parseString();
      skipSpace();
      expect(':');
      // emplace leaves an existing member alone and reports false, so a repeated key is an error
      // here rather than a value silently lost.
      if (!object->emplace(key, parseValue()).second) fail("a key twice: " + key);
      skipSpace();
      if (peek() == '}') {
        ++at_;
        return object;
      }
      expect(',');
    }
  }

  std::shared_ptr<JsonValue::Array> parseArray() {
    auto array = std::make_shared<JsonValue::Array>();
    expect('[');
    skipSpace();
    if (peek() == ']') {
      ++at_;
      return array;
    }
    // A comma must be followed by another value: in "[1,]" parseValue meets the "]" and fails with
    // "no value".
    for (;;) {
      array->push_back(parseValue());
      skipSpace();
      if (peek() == ']') {
        ++at_;
        return array;
      }
      expect(',');
    }
  }

  // Checks the UTF-8 as it goes.
  std::string parseString() {
    expect('"');
    std::string text;
    for (;;) {
      if (at_ >= text_.size()) fail("unterminated string");
      auto byte = static_cast<unsigned char>(text_[at_]);
      if (byte == '"') {
        ++at_;
        return text;
      }
      if (byte < 0x20) fail("a control byte in a string");
      if (byte == '\\') {
        // A backslash that ends the text yields '\0', which matches no case and fails as a bad
        // escape.
        char escape = at_ + 1 < text_.size() ? text_[at_ + 1] : '\0';
        at_ += 2;
        switch (escape) {
          case '"':
          case '\\':
          case '/':
            text += escape;
            break;
          case 'n':
            text += '\n';
            break;
          case 'r':
            text += '\r';
            break;
          case 't':
            text += '\t';
            break;
          case 'b':
            text += '\b';
            break;
          case 'f':
            text += '\f';
            break;
          case 'u': {
            unsigned point =
                static_cast<unsigned>(std::stoul(std::string(text_.substr(at_, 4)), nullptr, 16));
            at_ += 4;
            if (point >= 0x80) fail("only \\u escapes below 0x80 are expected");
            text += static_cast<char>(point);
            break;
          }
          default:
            fail("a bad escape");
        }
        continue;
      }
      // The top bits of the first byte give the length: 0xE2 shifted right by 4 is 14, so three
      // bytes. A continuation byte in first place gives 0 and is refused.
      size_t length = byte < 0x80         ? 1
                      : (byte >> 5) == 6  ? 2
                      : (byte >> 4) == 14 ? 3
                      : (byte >> 3) == 30 ? 4
                                          : 0;
      // The length is checked before the loop below looks at the bytes that follow, so it cannot
      // read past the end.
      if (length == 0 || at_ + length > text_.size()) fail("not UTF-8");
      for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text_[at_ + k]) >> 6) != 2) fail("not UTF-8");
      text.append(text_.substr(at_, length));
      at_ += length;
    }
  }

  // A view, so the text must outlive the parser. The finished values hold their own strings and do
  // not need it.
  std::string_view text_;
  size_t at_ = 0;
};

JsonValue JsonValue::parse(std::string_view text) {
  return JsonParser(text).document();
}

namespace {
// Never returns, so the std::get after each check runs only on the right kind.
[[noreturn]] void wrongKind(const char* wanted) {
  throw std::runtime_error(std::string("JSON: not ") + wanted);
}
}  // namespace

bool JsonValue::boolean() const {
  if (!isBool()) wrongKind("a boolean");
  return std::get<bool>(value_);
}
double JsonValue::number() const {
  if (!isNumber()) wrongKind("a number");
  return std::get<double>(value_);
}
const std::string& JsonValue::string() const {
  if (!isString()) wrongKind("a string");
  return std::get<std::string>(value_);
}
const JsonValue::Array& JsonValue::array() const {
  if (!isArray()) wrongKind("an array");
  return *std::get<std::shared_ptr<Array>>(value_);
}
const JsonValue::Object& JsonValue::object() const {
  if (!isObject()) wrongKind("an object");
  return *std::get<std::shared_ptr<Object>>(value_);
}
// Throws for an absent key instead of adding one as a map would, so a misspelt name in a test
// shows up at once.
const JsonValue& JsonValue::operator[](const std::string& key) const {
  auto at = object().find(key);
  if (at == object().end()) throw std::runtime_error("JSON: no member " + key);
  return at->second;
}
// Answers for absent members only; on a value that is no object it throws like object().
bool JsonValue::has(const std::string& key) const {
  return object().count(key) > 0;
}

}  // namespace mdr::check_test
