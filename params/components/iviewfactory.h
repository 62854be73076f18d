#pragma once

#include "platform/text/iunknown.h"

class CString;
class Variant;
struct Rect;

/// Makes the views a component provides, by name.
class IViewFactory : public IUnknown {
 public:
  static constexpr UID iid{0x94FD1217, 0x5A3B, 0x4AA1, 0x9A, 0x4A, 0x06, 0x7E, 0x57, 0x05, 0x2B, 0x95};
  /// A new view (one reference, the caller's) for name, or null. data and
  /// bounds are handed on to the view (lent).
  [[nodiscard]] virtual IUnknown* createView(const CString& name, const Variant& data, const Rect& bounds) = 0;

 protected:
  ~IViewFactory() = default;
};
