#include "output/bulletin_file.h"

#include "common/fatal.h"

namespace mdr {

// The system's own parts are in bulletin_file_posix.cc and bulletin_file_windows.cc.

void BulletinFile::fail() {
  discard();
  throw FatalError::cannotCreate(path_);
}

}  // namespace mdr
