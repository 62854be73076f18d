/*
 * Formats printf-style text in a stack buffer and passes it to the system library, warnings by two
 * routes.
 */
#include "core/object/debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/object/classinfo.h"
#include "platform/system/systemlibrary.h"

namespace {

// The diagnostic text of format, at most 4095 characters, always terminated.
void formatLine(char (&buffer)[4096], const char* format, va_list args) {
  std::vsnprintf(buffer, sizeof buffer, format, args);
  buffer[sizeof buffer - 1] = 0;
}

}  // namespace

void debugPrint(const char* format, ...) {
  if (!format) return;
  char buffer[4096];
  va_list args;
  va_start(args, format);
  formatLine(buffer, format, args);
  va_end(args);
  DebugPrintCString(buffer);
}

void debugWarning(const char* format, ...) {
  if (!format) return;
  char buffer[4096];
  va_list args;
  va_start(args, format);
  formatLine(buffer, format, args);
  va_end(args);
  // Passed as an argument, so percent signs in the text are not read as formats again. The
  // 13-character prefix shares debugPrint's limit, leaving 4082 characters of text here.
  debugPrint("### Warning: %s", buffer);
  size_t n = std::strlen(buffer);
  while (n > 0 && buffer[n - 1] == '\n') buffer[--n] = 0;
  DebugReportWarning(ClassInfo::moduleHandle(), buffer);
}
