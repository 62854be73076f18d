/*
 * Formats debug text into a fixed stack buffer and passes it to the platform; a warning is printed
 * and also reported.
 */
#include "core/debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/classinfo.h"
#include "platform/system/systemlibrary.h"

void debugPrint(const char* format, ...) {
  if (!format) return;
  char buffer[4096];
  va_list args;
  va_start(args, format);
  // Longer text is cut to 4095 characters plus the terminator.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  buffer[sizeof buffer - 1] = 0;
  DebugPrintCString(buffer);
}

void debugWarning(const char* format, ...) {
  if (!format) return;
  char buffer[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  buffer[sizeof buffer - 1] = 0;
  // Passed through "%s" so percent signs in the finished text are not formatted again.
  debugPrint("### Warning: %s", buffer);
  size_t n = std::strlen(buffer);
  while (n > 0 && buffer[n - 1] == '\n') buffer[--n] = 0;
  DebugReportWarning(ClassInfo::moduleHandle(), buffer);
}
