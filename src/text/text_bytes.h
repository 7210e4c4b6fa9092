#pragma once

namespace sagmax {

// The bytes that the text files' reading rules give a meaning of their own.
inline constexpr char kCr = '\r';
inline constexpr char kLf = '\n';
// Dropped wherever it stands.
inline constexpr char kNul = '\0';
// Ends the file: nothing after it is read.
inline constexpr char kCtrlZ = '\x1A';

}  // namespace sagmax
