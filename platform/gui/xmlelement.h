#pragma once
// One element of a small XML document read whole (XmlDocumentReader): the
// GUI library's own description files ("commands.xml", "menubar.xml") and
// the key files it writes. Texts in UTF-8; character data is not kept.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  ///< in document order
  std::vector<XmlElement> children;                             ///< in document order

  /// The value of the first attribute of that name (lent), or null.
  const std::string* attribute(std::string_view key) const {
    for (const auto& a : attributes)
      if (a.first == key) return &a.second;
    return nullptr;
  }
  /// The attribute's value, or fallback when it is missing.
  std::string attributeOr(std::string_view key, std::string_view fallback) const {
    const std::string* v = attribute(key);
    return v ? *v : std::string(fallback);
  }
};
