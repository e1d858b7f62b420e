/*
 * Builds the check report as one JSON object by appending to a string. Strings pass through
 * quotedJson, which expects UTF-8: report texts are converted from code page 437 first, while a
 * path is tested with isUtf8 and converted only when it fails. Numbers, dates and times go in
 * without escaping. An absent optional value is written as null, so a script can tell it from 0.
 */
#include "check/json_report.h"

#include <algorithm>
#include <cstdio>

#include "common/console.h"

namespace mdr {

bool isUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0x80 matches no case, gets 0 and is refused.
    size_t length = byte < 0x80         ? 1
                    : (byte >> 5) == 6  ? 2
                    : (byte >> 4) == 14 ? 3
                    : (byte >> 3) == 30 ? 4
                                        : 0;
    if (length == 0 || i + length > text.size()) return false;
    // The mask keeps the lead byte's payload bits, 0x1F for two bytes down to 0x07 for four. C3 B6
    // starts as 3, and the loop makes it 3 << 6 | 0x36 = 0xF6.
    uint32_t point = length == 1 ? byte : byte & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 2) return false;
      point = point << 6 | (next & 0x3F);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 AF decodes to 0x2F, below the 0x80 that two bytes need, and ED A0 80 to 0xD800, so both
    // fail.
    if (point < kLeast[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
      return false;
    i += length;
  }
  return true;
}

namespace {

// `utf8` quoted and escaped.
std::string quotedJson(std::string_view utf8) {
  std::string result = "\"";
  for (char c : utf8) {
    // Unsigned, because where char is signed the bytes of a multibyte character are negative and
    // would pass the test for control bytes below.
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      result += '\\';
      result += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      result += escape;
    } else {
      result += c;
    }
  }
  return result + "\"";
}

std::string number(uint64_t value) {
  return std::to_string(value);
}

template <typename T>
std::string orNull(const std::optional<T>& value) {
  return value ? number(static_cast<uint64_t>(*value)) : "null";
}

}  // namespace

std::string jsonString(std::string_view text) {
  return quotedJson(codePage437AsUtf8(text));
}

std::string jsonPath(std::string_view path) {
  return isUtf8(path) ? quotedJson(path) : jsonString(path);
}

std::string jsonReport(const CheckReport& report) {
  std::string json = "{\"logs\":[";
  for (size_t i = 0; i < report.logs.size(); ++i) {
    const LogReport& log = report.logs[i];
    json += std::string(i == 0 ? "" : ",") + "{\"node\":" + number(log.node) +
            ",\"path\":" + jsonPath(log.path) + ",\"opened\":" + (log.opened ? "true" : "false") +
            ",\"reason\":" + (log.reason ? jsonString(*log.reason) : "null") + "}";
  }
  json += "]";
  // Without a call list the key is left out altogether, whereas a listed but empty one gives [].
  if (report.callsListed) {
    json += ",\"calls\":[";
    for (size_t i = 0; i < report.calls.size(); ++i) {
      const CallReport& call = report.calls[i];
      std::string_view reason = verdictName(call.verdict);
      // Nodes count from 1, so node 1 finds its path in logs[0]; every call's node must lie
      // between 1 and the number of logs.
      json += std::string(i == 0 ? "" : ",") + "{\"node\":" + number(call.node) +
              ",\"path\":" + jsonPath(report.logs[call.node - 1].path) +
              ",\"line\":" + number(call.line) + ",\"name\":" + jsonString(call.name) +
              ",\"date\":\"" + dateString(call.date) + "\",\"time\":\"" +
              timeString(call.hour, call.minute) +
              "\",\"shown\":" + (call.verdict == CallVerdict::kShown ? "true" : "false") +
              ",\"reason\":" + (reason.empty() ? "null" : jsonString(reason)) + "}";
    }
    json += "]";
  }
  json += ",\"findings\":[";
  for (size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& finding = report.findings[i];
    json += std::string(i == 0 ? "" : ",") +
            "{\"severity\":" + jsonString(severityName(finding.severity)) +
            ",\"code\":" + jsonString(codeName(finding.code)) +
            ",\"path\":" + (finding.path ? jsonPath(*finding.path) : "null") +
            ",\"line\":" + orNull(finding.line) + ",\"message\":" + jsonString(finding.message) +
            "}";
  }
  // An empty configPath becomes null here, since jsonPath would turn it into an empty quoted
  // string. The final line feed ends the output.
  json +=
      "],\"summary\":{\"config\":" +
      (report.configPath.empty() ? std::string("null") : jsonPath(report.configPath)) +
      ",\"config_read\":" + (report.configRead ? "true" : "false") + ",\"date\":\"" +
      dateString(report.day) + "\",\"logs_opened\":" +
      number(
          static_cast<uint64_t>(std::count_if(report.logs.begin(), report.logs.end(),
                                              [](const LogReport& log) { return log.opened; }))) +
      ",\"calls_read\":" + orNull(report.callsRead) +
      ",\"calls_qualifying\":" + orNull(report.callsQualifying) +
      ",\"calls_shown\":" + orNull(report.callsShown) + ",\"width\":" + orNull(report.tableWidth) +
      ",\"pages\":" + orNull(report.pages) +
      ",\"rows_per_page\":" + (report.rowsOnPage ? std::to_string(*report.rowsOnPage) : "null") +
      ",\"errors\":" + number(report.errors) + ",\"warnings\":" + number(report.warnings) +
      ",\"notes\":" + number(report.notes) + ",\"exit_status\":" + number(report.exitStatus()) +
      "}}\n";
  return json;
}

}  // namespace mdr
