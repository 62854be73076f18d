#pragma once
// The attribute list an element reads from or writes to: names and values as
// UTF-8 text, in document order.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class IStringDictionary;

class ElementAttributes {
 public:
  /// An empty list (what an element writes into).
  ElementAttributes() = default;
  /// A copy of every entry of a parser's list (lent for the call), as UTF-8.
  explicit ElementAttributes(const IStringDictionary& attributes);

  /// The value of the first entry named name (lent until the list changes);
  /// the empty text when there is none.
  const std::string& get(const char* name) const;
  /// Replaces the value of the first entry named name, or appends one.
  void set(const char* name, const std::string& text);

  int32_t count() const { return static_cast<int32_t>(entries_.size()); }
  /// The name and value at index (lent); empty outside 0..count-1.
  const std::string& nameAt(int32_t index) const;
  const std::string& valueAt(int32_t index) const;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};
