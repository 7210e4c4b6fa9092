#pragma once

namespace sagmax {

// How the program ends, as its caller sees it.
enum ExitStatus : int {
  ExitSuccess = 0,
  // The error exit was taken; standard error (when not a terminal) says why.
  ExitFailure = 1,
  // The break key stopped the run.
  ExitInterrupted = 130,
};

}  // namespace sagmax
