/*
 * Passes writes to a file replacer and counts only the bytes it accepted, so tell leaves out a
 * failed write.
 */
#include "remote/files/filereplacingstream.h"

tresult FileReplacingStream::queryInterface(const UID& iid, void** out) {
  return provideInterface<IStream>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

int32_t FileReplacingStream::write(const void* src, int32_t count) {
  if (count < 0 || !replacer_.write(src, static_cast<size_t>(count))) return -1;
  written_ += count;
  return count;
}
