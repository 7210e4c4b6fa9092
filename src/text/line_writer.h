#pragma once

#include <string>
#include <string_view>

#include "platform/file.h"

namespace sagmax {

// Sequential writing of DOS text lines to one file, through a buffer. The file holds exactly
// the bytes written: no line is ever broken, nothing is added at close.
class TextLineWriter {
 public:
  explicit TextLineWriter(File file);
  TextLineWriter(TextLineWriter&&) = default;
  // Writes out what is still buffered, without failing: see the source for why.
  ~TextLineWriter();

  // Writes the bytes of text, nothing after them.
  void put(std::string_view text);
  // Writes the bytes of text followed by CR LF.
  void endLine(std::string_view text = {});
  // Writes out what is buffered and closes the file, checked.
  void close();

 private:
  void flush();

  File file_;
  std::string buffer_;
};

}  // namespace sagmax
