#pragma once
// The JSON archive's own reader of JSON text: one document held in memory,
// scanned once and built straight into the archive's reader (no parse
// events, no text objects for member names, numbers read in place).
//
// It reads what the text library's JSON parser reads and hands on the same
// values: RFC 8259 text with white space around tokens (a byte order mark
// may open the document, a NUL byte after it ends the input); integers as
// int64 (one beyond that range as a double), other numbers as doubles (one beyond the double range fails, one
// too small for it reads as the nearest double), texts decoded from UTF-8
// (invalid UTF-8, raw control characters and unpaired surrogate escapes
// fail), true and false as 1 and 0, null as an empty value. The bounds of every parse hold
// (kJsonMaxDepth, kJsonMaxDocumentSize, kJsonMaxTextLength, kJsonMaxValues).
//
// The parser lives on the caller's stack for one parse; the bytes and the
// reader are lent.

#include <cstddef>
#include <cstdint>
#include <string>

#include "persistence/archives/jsonarchive.h"
#include "platform/text/iunknown.h"
#include "platform/text/jsonlibrary.h"

class JsonTextParser {
 public:
  /// Over the size bytes at data, building into reader (both lent, both
  /// must outlive the parser). Null data fails to parse.
  JsonTextParser(const char* data, size_t size, JsonArchive::Reader& reader);

  /// Reads the document. kResultOk when it was well formed and the reader
  /// took every value; kOutOfMemory when memory ran out; kResultFalse for
  /// malformed, truncated, too deep or too large input or a value the reader
  /// refused. What was built before a failure stays with the reader.
  [[nodiscard]] tresult parse();

 private:
  [[nodiscard]] bool document();
  [[nodiscard]] bool scalar(const char* name);
  [[nodiscard]] bool number(const char* name);
  [[nodiscard]] bool literal(const char* word, size_t length);
  [[nodiscard]] bool text(const char* name);
  /// Scans the text at at_ (just after its opening quote) into out as
  /// UTF-8 and moves past its closing quote; ascii_ tells whether every
  /// byte is below 0x80.
  [[nodiscard]] bool scanText(std::string& out);
  [[nodiscard]] bool escape(std::string& out);
  [[nodiscard]] bool memberName();
  [[nodiscard]] bool hex4(uint32_t& out);
  [[nodiscard]] bool countValue() { return ++values_ <= kJsonMaxValues; }
  void skipSpace() {
    while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  const char* at_;
  const char* end_;
  JsonArchive::Reader& reader_;
  std::string text_;  // the text being scanned, reused
  std::string name_;  // the member name of the value being read, reused
  bool ascii_ = true;
  int32_t values_ = 0;
};
