#pragma once
// How views, skins and scripts reach an owner's parameters and objects.

#include <cstdint>

#include "platform/text/iunknown.h"

class CString;
class IParameter;

class IController : public IUnknown {
 public:
  static constexpr UID iid{0x46EE5C3A, 0x6A49, 0x4EBC, 0xA0, 0x74, 0x4F, 0xC4, 0xC5, 0x92, 0xEE, 0xD9};
  /// Parameters of the main list (groups not counted).
  virtual int32_t countParameters() const = 0;
  /// Lent; null outside 0..count-1.
  virtual IParameter* getParameterAt(int32_t index) const = 0;
  /// By name or "@group[index]" path; lent; null when none.
  virtual IParameter* findParameter(const CString& name) const = 0;
  /// A named object (lent), or null. classUID is not looked at.
  virtual IUnknown* getObject(const CString& name, const UID& classUID) = 0;
  /// By tag: the main list first, then the groups; lent; null when none.
  virtual IParameter* findParameterByTag(int32_t tag) const = 0;

 protected:
  ~IController() = default;
};
