#include "common/date.h"

#include <ctime>

namespace mdr {

Date localDate() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return {static_cast<uint8_t>(local.tm_mday), static_cast<uint8_t>(local.tm_mon + 1),
          static_cast<uint16_t>(local.tm_year + 1900)};
}

}  // namespace mdr
