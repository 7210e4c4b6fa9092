#include "platform/handle_writer_win32.h"

namespace sagmax {

bool writeWhole(HANDLE handle, std::string_view bytes) {
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return false;
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    // A console takes at most 64 KiB in one write.
    const DWORD chunk = size > 0x10000 ? 0x10000 : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!::WriteFile(handle, data, chunk, &done, nullptr) || done == 0) return false;
    data += done;
    size -= done;
  }
  return true;
}

}  // namespace sagmax
