#pragma once

#include "platform/text/iunknown.h"

class IImage;

/// A parameter carrying an image that views draw.
class IImageProvider : public IUnknown {
 public:
  static constexpr UID iid{0x9E539BC2, 0x6155, 0x4851, 0x8A, 0xDD, 0x5B, 0x10, 0x83, 0x57, 0x0A, 0xB1};
  /// Lent; null when none.
  virtual IImage* getImage() const = 0;
  /// Retains a different image, releases the old one, signals "changed"
  /// and, with update, calls the controller.
  virtual void setImage(IImage* image, bool update) = 0;

 protected:
  ~IImageProvider() = default;
};
