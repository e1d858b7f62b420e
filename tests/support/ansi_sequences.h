// The escape sequences that mdr writes into an ANSI bulletin, for tests that
// check a bulletin holds no other: a caller's name must never smuggle one in.
#pragma once

#include <cstddef>
#include <string_view>

namespace test_support {

// The length of the escape sequence that starts at `pos` (an ESC) when it is
// one mdr writes: SGR with parameters 0, 1, 5, 30-37 and 40-47, "2J", "H",
// "K", "B", "N;1H" and "NC"; 0 for anything else.
size_t ownSequenceLength(std::string_view text, size_t pos);

}  // namespace test_support
