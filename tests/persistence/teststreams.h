#pragma once
// Memory streams for the archive, settings and filter tests.

#include <cstdint>
#include <string>

#include "core/object/objectreference.h"
#include "core/storage/memorystreamobject.h"

// A new memory stream holding bytes, read from the start.
inline ObjectReference<MemoryStreamObject> memoryStream(const std::string& bytes = {}) {
  auto stream = makeObject<MemoryStreamObject>();
  stream->write(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream->seek(0, 0);
  return stream;
}

// What stream holds.
inline std::string textOf(const MemoryStreamObject& stream) {
  return std::string(static_cast<const char*>(stream.getData()), static_cast<size_t>(stream.getLength()));
}
