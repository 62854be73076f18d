#pragma once
// A stream that hands what it received on to a downstream stream when it is
// finished (converting and transforming streams); chains of them finish in
// order.

#include "platform/text/istream.h"

class IChainedStream : public IStream {
 public:
  static constexpr UID iid{0xD3272BCD, 0x7637, 0x41BD, 0x8C, 0x54, 0xB6, 0xBD, 0x34, 0x57, 0xF8, 0xF5};

  /// Replaces the downstream stream: target (may be null) is retained, the
  /// previous one released.
  virtual void setTarget(IStream* target) = 0;
  /// Hands everything on to the target and finishes a chained target in
  /// turn, then lets go of the target. Nothing without a target.
  virtual void finish() = 0;

 protected:
  ~IChainedStream() = default;
};
