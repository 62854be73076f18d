#pragma once
// A Rect carried as a framework object (cell rectangles handed from item
// models to the views that edit them, and to scripts).

#include "core/object/object.h"
#include "platform/guivalues/rect.h"

namespace Boxed {

class Rect : public Object {
  DECLARE_CLASS(Rect, Object)

 public:
  /// All four edges 0.
  Rect() = default;
  explicit Rect(const ::Rect& rect) : rect_(rect) {}
  Rect(const Rect& other) = default;

  const ::Rect& getRect() const { return rect_; }
  void setRect(const ::Rect& rect) { rect_ = rect; }

  /// Another rect box (or subclass) with all four edges equal; else identity.
  bool equals(const Object& other) const override;
  /// Integer attributes "left", "top", "right", "bottom" (missing ones give
  /// 0); true.
  [[nodiscard]] bool load(const Storage& storage) override;
  /// The same four integer attributes; true.
  [[nodiscard]] bool save(Storage& storage) const override;

  /// Properties "left", "top", "right", "bottom": read as integers, written
  /// from any Variant (Variant::asInt).
  bool getProperty(::Variant& value, const CString& name) override;
  bool setProperty(const CString& name, const ::Variant& value) override;
  /// "equals" (1 when argument 0 is a framework object this box equals,
  /// else 0), "pointInside" (1 when argument 0 is a point box inside the
  /// rectangle, else 0), "clone" (a new rect box with the same edges; the
  /// result holds the only reference). Other methods are not handled (false,
  /// result untouched).
  bool invokeMethod(::Variant& result, IMessage& message) override;

 private:
  ::Rect rect_;

  int32_t* edge(const CString& name);
};

}  // namespace Boxed
