#pragma once

#include <optional>
#include <string_view>

namespace sagmax {

// True when line is a key line for key: trimmed of spaces, it equals the key byte for byte.
bool readsAsKey(std::string_view line, std::string_view key);

// The entry number whose key line reads as, among the numbers a pick can produce
// (kSmallestNumber to kLargestNumber); nothing when it is no such key line.
std::optional<int> keyLineNumber(std::string_view line);

}  // namespace sagmax
