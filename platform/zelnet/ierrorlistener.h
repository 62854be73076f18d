// Connection error reports for the application.
#pragma once

#include <cstdint>

namespace Korvalis::ZEL {

inline constexpr int32_t kErrorConnectionDropped = 1003;  // an open connection to a server dropped
inline constexpr int32_t kErrorConnectionRefused = 1004;  // a server refused or did not take a connection

struct NetworkErrorInfo {
  uint32_t size;        // sizeof(NetworkErrorInfo)
  int32_t code;         // kErrorConnectionDropped or kErrorConnectionRefused
  const char* address;  // the server's address (UTF-8), as in its ServerRecord; lent for the call
  uint16_t port;        // the server's TCP port, as in its ServerRecord
  uint8_t flag;         // 0; 1 for errors made up by simulateErrors()
};

class IErrorListener {
 public:
  virtual void errorReported(const NetworkErrorInfo& info) = 0;

 protected:
  ~IErrorListener() = default;
};

}  // namespace Korvalis::ZEL
