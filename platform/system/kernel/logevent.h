#pragma once
// One report for the system logger and the console.

#include <cstdint>
#include <string>

struct LogEvent {
  int32_t severity = 0;    ///< 0 information; script errors use 1 warning, 2 error, 3 exception
  std::u16string message;  ///< the text, without a line end
};
