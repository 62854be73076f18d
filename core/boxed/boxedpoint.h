#pragma once
// A Point carried as a framework object (mouse positions handed to scripts).

#include "core/object/object.h"
#include "platform/guivalues/point.h"

namespace Boxed {

class Point : public Object {
  DECLARE_CLASS(Point, Object)

 public:
  /// (0, 0).
  Point() = default;
  explicit Point(const ::Point& point) : point_(point) {}
  Point(const Point& other) = default;

  const ::Point& getPoint() const { return point_; }
  void setPoint(const ::Point& point) { point_ = point; }

  /// Another point box (or subclass) with equal x and y; else identity.
  bool equals(const Object& other) const override;
  /// Integer attributes "x" and "y" (missing ones give 0); true.
  [[nodiscard]] bool load(const Storage& storage) override;
  /// Integer attributes "x" and "y"; true.
  [[nodiscard]] bool save(Storage& storage) const override;

  /// Properties "x" and "y": read as integers, written from any Variant
  /// (Variant::asInt).
  bool getProperty(::Variant& value, const CString& name) override;
  bool setProperty(const CString& name, const ::Variant& value) override;
  /// "equals" with an object argument: 1 when this box equals the object,
  /// else 0 (also for a null object or one that is no framework object).
  /// An argument that holds no object, and any other method, is not
  /// handled (false, result untouched).
  bool invokeMethod(::Variant& result, IMessage& message) override;

 private:
  ::Point point_;
};

}  // namespace Boxed
