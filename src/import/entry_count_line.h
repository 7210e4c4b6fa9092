#pragma once

#include <string>
#include <string_view>

namespace sagmax {

// The bytes of a configuration file with the number on its sixth line made count, and every
// other byte kept: the spaces before the number, whatever follows it on the line, and the
// line's own end. Lines are counted as a run reads them (CR LF, a lone CR or a lone LF ends
// one; a Ctrl-Z ends the file). Fails when the file has no sixth line.
std::string withEntryCount(std::string_view config, int count);

}  // namespace sagmax
