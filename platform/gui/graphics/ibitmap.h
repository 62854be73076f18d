#pragma once
// An offscreen bitmap of the GUI library: an image whose pixels a graphics
// port draws into. Its size is in view units; it holds size x scale factor
// pixels each way.

#include "platform/gui/graphics/bitmapdata.h"
#include "platform/gui/iimage.h"
#include "platform/guivalues/rect.h"

class IBitmap : public IImage {
 public:
  static constexpr UID iid{0x5E1D8A40, 0x7C26, 0x4B39, 0x91, 0x0F, 0xA4, 0x38, 0x6B, 0xE2, 0x51, 0xC7};

  enum Kind : int32_t { kTransparent = 0, kOpaque = 1 };

  virtual float getScaleFactor() const = 0;
  virtual int32_t getPixelWidth() const = 0;
  virtual int32_t getPixelHeight() const = 0;

 protected:
  ~IBitmap() = default;
};

/// Direct access to a bitmap's pixels (asked from a bitmap by this id).
class IBitmapPixelAccess : public IUnknown {
 public:
  static constexpr UID iid{0x58212A64, 0xE3DD, 0x40B7, 0x85, 0x81, 0x39, 0x59, 0xBF, 0x3D, 0x58, 0xE6};

  enum LockMode : int32_t { kLockRead = 0, kLockReadWrite = 1 };

  /// Moves the contents inside rect (view units) by offset; pixels whose
  /// source lies outside rect keep what they held. The rest of the bitmap is
  /// untouched.
  virtual void scroll(const Rect& rect, Point offset) = 0;
  /// Fills out with the whole bitmap's pixels (BitmapData's layout).
  /// flags: 0. With kLockReadWrite, unlock writes the pixels back.
  /// kResultOk, or kResultFalse while a lock is held.
  virtual tresult lock(BitmapData& out, int32_t flags, int32_t mode) = 0;
  /// Ends the lock; data is cleared. kResultFalse when nothing is locked.
  virtual tresult unlock(BitmapData& data) = 0;

 protected:
  ~IBitmapPixelAccess() = default;
};
