#pragma once

#include <cstdint>

#include "platform/text/iunknown.h"

/// A scroll position with a page size (the visible fraction of the whole).
class IScrollParam : public IUnknown {
 public:
  static constexpr UID iid{0xE7B2515E, 0x0937, 0x4A79, 0xAF, 0xC2, 0x0A, 0x58, 0x73, 0xF0, 0x6D, 0x6F};
  virtual float getPageSize() const = 0;
  /// Stores size; signals "changed" unless old and new are both above 1.
  virtual void setPageSize(float size) = 0;
  /// Range 0..max with a page size; the value is lowered to max when above.
  virtual void setRange(int32_t max, float pageSize) = 0;
  /// 0 < page size < 1: the whole does not fit on one page.
  virtual bool canScroll() const = 0;

 protected:
  ~IScrollParam() = default;
};
