#pragma once

#include "input/block_marks.h"

namespace sagmax {

// The name of a way of marking, for the tests' traces.
inline const char* markPathName(MarkPath path) {
  switch (path) {
    case MarkPath::kPlain:
      return "plain";
    case MarkPath::kSse2:
      return "SSE2";
    case MarkPath::kAvx2:
      return "AVX2";
  }
  return "?";
}

}  // namespace sagmax
