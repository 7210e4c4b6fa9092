#include "platform/file_identity.h"

namespace sagmax {

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.known() && a.kind == b.kind && a.device == b.device && a.index == b.index &&
         a.name == b.name;
}

bool isLinkOrSpecial(const FileIdentity& identity) {
  return identity.link || (identity.exists() && !identity.regular);
}

}  // namespace sagmax
