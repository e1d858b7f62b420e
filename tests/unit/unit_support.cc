#include "unit_support.h"

#include <stdexcept>

namespace mdr::testing {

TextReader::TextReader(const std::string& content, size_t blockSize)
    : file_(content), reader_(blockSize) {
  if (!reader_.open(files_, file_.path())) throw std::runtime_error("cannot open " + file_.path());
}

}  // namespace mdr::testing
