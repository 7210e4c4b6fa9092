#include "screens/screen_file.h"

#include "platform/file.h"
#include "text/line_writer.h"

namespace sagmax {

void writeScreenFile(const std::string& path, const std::vector<std::string>& lines) {
  TextLineWriter writer(create(path));
  for (const std::string& line : lines) writer.endLine(line);
  writer.close();
}

}  // namespace sagmax
