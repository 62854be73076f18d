#pragma once
// An unnamed, ordered list of values (the array of attribute lists).

#include <cstdint>

#include "platform/text/iunknown.h"

class Variant;

class IAttributeQueue : public IUnknown {
 public:
  static constexpr UID iid{0x567820B2, 0xB8BC, 0x4A0C, 0xB5, 0x5D, 0x44, 0xE4, 0xC5, 0xBE, 0x50, 0x34};
  /// Appends value with the value flags of IAttributeList. False when the
  /// queue could not grow (nothing is kept: with adopt the caller keeps its
  /// reference).
  [[nodiscard]] virtual bool appendValue(const Variant& value, int32_t flags) = 0;

 protected:
  ~IAttributeQueue() = default;
};
