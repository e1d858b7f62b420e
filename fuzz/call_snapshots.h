// Shared by the targets that compare readings of logs: a call as bytes, so
// that two readings compare call for call in one step, and a checkpoint
// compared as a resumed pass reads it.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/caller_record.h"
#include "fuzz_support.h"
#include "log/node_merge.h"

namespace mdr::fuzz {

template <typename T>
void addBytes(std::string& bytes, const T& value) {
  char raw[sizeof value];
  std::memcpy(raw, &value, sizeof value);
  bytes.append(raw, sizeof value);
}

inline void addText(std::string& bytes, std::string_view text) {
  bytes += std::to_string(text.size());
  bytes += ':';
  bytes += text;
}

// Every field of a call.
inline std::string snapshot(const CallerRecord& call) {
  std::string bytes;
  for (std::string_view text : {call.name.view(), call.alias.view(), call.ulFile.view(),
                                call.dlFile.view(), call.lastFile.view()})
    addText(bytes, text);
  addBytes(bytes, call.outcome);
  addBytes(bytes, call.customHits);
  addBytes(bytes, call.enteredCount);
  addBytes(bytes, call.ulCount);
  addBytes(bytes, call.dlCount);
  addBytes(bytes, call.pageCount);
  addBytes(bytes, call.isLocal);
  addBytes(bytes, call.lastWasUpload);
  addBytes(bytes, call.node);
  addBytes(bytes, call.onMin);
  addBytes(bytes, call.onHour);
  addBytes(bytes, call.offMin);
  addBytes(bytes, call.offHour);
  addBytes(bytes, call.level);
  addBytes(bytes, call.baud);
  addBytes(bytes, call.day);
  addBytes(bytes, call.month);
  addBytes(bytes, call.year);
  return bytes;
}

// The fields the skimmer promises to read as the parser does.
inline std::string skimmedFields(const CallerRecord& call, bool withLevel) {
  std::string bytes;
  addText(bytes, call.name.view());
  addBytes(bytes, call.isLocal);
  addBytes(bytes, call.node);
  addBytes(bytes, call.day);
  addBytes(bytes, call.month);
  addBytes(bytes, call.year);
  addBytes(bytes, call.onHour);
  addBytes(bytes, call.onMin);
  addBytes(bytes, call.offHour);
  addBytes(bytes, call.offMin);
  if (withLevel) addBytes(bytes, call.level);
  return bytes;
}

// Equal in what a resumed pass reads of it: every node's state, and where
// the calls held stand and what they carry.
inline bool sameCheckpoint(const MergeCheckpoint& a, const MergeCheckpoint& b) {
  if (a.delivered != b.delivered || a.nodes.size() != b.nodes.size()) return false;
  for (size_t i = 0; i < a.nodes.size(); ++i) {
    const auto& x = a.nodes[i];
    const auto& y = b.nodes[i];
    if (x.state != y.state) return false;
    if (a.holdsCall(i) && (x.callStart != y.callStart || x.carried != y.carried)) return false;
  }
  return true;
}

// `delivered` must be `expected` from call `from` on.
inline void expectCalls(const std::vector<std::string>& delivered,
                        const std::vector<std::string>& expected, size_t from,
                        const std::string& what) {
  if (delivered.size() != expected.size() - from)
    fail(what + " delivers " + std::to_string(delivered.size()) + " calls, not " +
         std::to_string(expected.size() - from));
  for (size_t i = 0; i < delivered.size(); ++i)
    if (delivered[i] != expected[from + i])
      fail(what + " differs at call " + std::to_string(from + i + 1));
}

}  // namespace mdr::fuzz
