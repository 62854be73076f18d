#pragma once
// Where the JSON readers may tell that parsing failed.

#include <cstdint>

namespace Core::Text::Json {

/// Told once when a reader's `parseDocument` fails, with the offset of the
/// input byte at which it gave up (counted from where the reader started).
/// Optional: readers report failure through their result in any case.
class ErrorHandler {
 public:
  virtual ~ErrorHandler() = default;
  virtual void onError(int64_t offset) = 0;
};

}  // namespace Core::Text::Json
