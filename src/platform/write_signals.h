#pragma once

namespace sagmax {

// Makes a file-size limit (ulimit -f) and a closed pipe fail the write that meets them, with
// the system's reason, instead of ending the program at once. The terminal does the same for
// a run; this is for the parts of the program that leave the terminal alone.
void makeWriteLimitsErrors();

}  // namespace sagmax
