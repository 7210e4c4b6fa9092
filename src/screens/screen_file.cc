#include "screens/screen_file.h"

#include <utility>

#include "platform/file.h"
#include "text/line_writer.h"

namespace sagmax {

void writeLines(File file, const std::vector<std::string>& lines) {
  TextLineWriter writer(std::move(file));
  for (const std::string& line : lines) writer.endLine(line);
  writer.close();
}

std::string screenText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void writeScreenFile(const std::string& path, const std::vector<std::string>& lines) {
  writeLines(create(path), lines);
}

}  // namespace sagmax
