#pragma once
// A String carried as a framework object (entries of string lists and list
// parameters).

#include "core/object/object.h"
#include "core/text/string.h"

namespace Boxed {

class String : public Object {
  DECLARE_CLASS(String, Object)

 public:
  /// The empty text.
  String() = default;
  /// Shares the text object.
  explicit String(const ::String& text) : text_(text) {}
  String(const String& other) = default;

  const ::String& getText() const { return text_; }
  void setText(const ::String& text) { text_ = text; }

  /// A string box: the texts are equal (case-sensitive). A variant box: the
  /// same against the Variant's text (empty when it holds no text). A null
  /// or any other object: identity.
  bool equals(const Object& other) const override;
  /// A string box or variant box: the text comparison (-1, 0, 1); any other
  /// object: address order.
  int32_t compare(const Object& other) const override;
  /// The text of attribute "text" (its text form; empty when missing); true.
  [[nodiscard]] bool load(const Storage& storage) override;
  /// The text as attribute "text"; the list's answer.
  [[nodiscard]] bool save(Storage& storage) const override;
  /// The text (shared); true.
  bool toString(::String& out, int32_t flags = 0) const override;
  /// The text's hash without its sign bit, modulo size; 0 when size <= 0.
  int32_t hash(int32_t size) const override;

 private:
  ::String text_;

  // The text to compare with: a string box's text, a variant box's text
  // value; null for any other object.
  static bool textOf(const Object& other, ::String& out);
};

}  // namespace Boxed
