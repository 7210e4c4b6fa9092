#pragma once

namespace sagmax {

// The files every run reads from the current directory: the configuration, the entry file and
// the RIP header shipped with the program.
inline constexpr char kConfigFileName[] = "sagmax.cfg";
inline constexpr char kEntryFileName[] = "sagmax.dat";
inline constexpr char kHeaderFileName[] = "sagmax.nfo";
// The RIP screen's body, which older versions wrote beside the header on the way; a good run
// removes one left behind.
inline constexpr char kBodyFileName[] = "ripscrn.dat";

}  // namespace sagmax
