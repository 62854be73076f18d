#pragma once

#include "base/io/buffer.h"

namespace Core {
namespace IO {

/**
 * Something that can hand its memory block over to a caller, so bytes
 * written into memory can become, say, a packet body without a copy.
 */
class BufferProvider {
 public:
  virtual ~BufferProvider() = default;

  /**
   * Moves the provider's block into out (an owned block already in out is
   * freed first). out then covers exactly the valid bytes; the provider
   * keeps no bytes afterwards.
   */
  virtual void detachBuffer(Buffer& out) = 0;
};

}  // namespace IO
}  // namespace Core
