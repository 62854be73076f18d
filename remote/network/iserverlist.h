#pragma once
// The list of device servers the network browser shows.

#include "platform/text/iunknown.h"

class ServerDescriptionIterator;

class IServerList : public IUnknown {
 public:
  static constexpr UID iid{0x3B6324FC, 0xBA6B, 0x4B85, 0x81, 0x47, 0xEA, 0x4B, 0x8E, 0xC2, 0x89, 0xF4};

  /// A new iterator (count 1, the caller releases it) over the descriptions
  /// of the listed servers in list order; null when memory runs out.
  [[nodiscard]] virtual ServerDescriptionIterator* newServerIterator() = 0;

 protected:
  ~IServerList() = default;
};
