#pragma once
// Reads a small XML document whole into XmlElements, within bounds, for the
// GUI library's own files. Any bound passed, a malformed document or a text
// that is not valid UTF-16 fails the read; the caller's tree is then left as
// it was.

#include <cstdint>
#include <string_view>

#include "platform/gui/xmlelement.h"
#include "platform/system/files/filelocation.h"

class XmlDocumentReader {
 public:
  struct Limits {
    int64_t maxBytes = 1024 * 1024;  ///< size of the document
    int32_t maxElements = 10000;     ///< elements in the whole document
    int32_t maxValueLength = 1024;   ///< bytes of a name or an attribute value
  };

  /// Reads the file or resource at location into root.
  static bool read(const FileLocation& location, XmlElement& root, const Limits& limits);
  static bool read(const FileLocation& location, XmlElement& root) { return read(location, root, Limits()); }
  /// Reads a document held in memory into root.
  static bool parse(std::string_view text, XmlElement& root, const Limits& limits);
  static bool parse(std::string_view text, XmlElement& root) { return parse(text, root, Limits()); }
};
