#pragma once
// A test of file and folder names against a pattern.

#include <cstdint>

#include "core/text/string.h"
#include "platform/text/iunknown.h"

class IUrl;

class IFileNameFilter : public IUnknown {
 public:
  static constexpr UID iid{0x0CC450AD, 0x3C9D, 0x4F78, 0xB2, 0x32, 0xDE, 0x38, 0x0D, 0xE1, 0xC1, 0x7E};

  /// The folder the filter was made for (lent).
  virtual const IUrl& getFolder() const = 0;
  /// The pattern (lent).
  virtual const String& getPattern() const = 0;
  virtual bool matches(const String& name) const = 0;
  /// The second option word (0 in this system).
  virtual uint32_t getReserved() const = 0;
  /// The first option word (0 in this system).
  virtual uint32_t getOptions() const = 0;

 protected:
  ~IFileNameFilter() = default;
};
