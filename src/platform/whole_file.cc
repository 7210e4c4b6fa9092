/*
 * Gathers a file in pieces of up to 8192 bytes until a read returns 0, so an empty file gives an
 * empty string.
 */
#include "platform/whole_file.h"

#include "platform/file.h"

namespace sagmax {

std::string readWholeFile(const std::string& name) {
  File file = openRead(name);
  std::string bytes;
  char buffer[8192];
  while (const std::size_t got = file.read(buffer, sizeof buffer)) bytes.append(buffer, got);
  file.close();
  return bytes;
}

}  // namespace sagmax
