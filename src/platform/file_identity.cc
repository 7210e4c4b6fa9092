#include "platform/file_identity.h"

namespace sagmax {

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.known() && a.kind == b.kind && a.device == b.device && a.index == b.index &&
         a.name == b.name;
}

bool sameFile(const std::string& a, const std::string& b) {
  return sameFile(identifyPath(a), identifyPath(b));
}

bool isLinkOrSpecial(const FileIdentity& identity) {
  return identity.link || (identity.exists() && !identity.regular);
}

bool isLinkOrSpecial(const std::string& name) { return isLinkOrSpecial(identifyPath(name)); }

}  // namespace sagmax
