// How mdr reads a call's header against how it is written: the date and the
// time at its start, and the place where the caller's name begins.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/caller_record.h"
#include "log/line_classifier.h"

namespace mdr {

// What of the header's date and time mdr does not read as written, and what
// the call takes instead, in one message; none when all is read as written.
// `taken` is the call as the header left it; `callBefore` says whether an
// earlier header of the same log left the values that a part not read keeps.
std::optional<std::string> dateNotRead(std::string_view line, const CallerRecord& taken,
                                       bool callBefore);

// A name that mdr takes from the middle of a word, or that ends before mdr
// begins to read it, so that the call has none; none when the name is read
// as written.
std::optional<std::string> nameOffset(std::string_view line, const HeaderMark& mark,
                                      const CallerRecord& taken);

}  // namespace mdr
