#pragma once
// How attribute lists create and release their attributes.

namespace Core::Portable {

class Attribute;

/// Creates and releases the attributes of an `Attributes` list. A list keeps
/// its allocator for its whole life and uses it for every attribute it
/// creates (`getOrAdd`, the builder) or releases (`removeAll`).
class AttributeAllocator {
 public:
  virtual ~AttributeAllocator() = default;

  /// A new attribute with a null value; flag bit 0 (`Attribute::kConstantName`)
  /// keeps the caller's name pointer. The caller owns the result and gives
  /// it back with `releaseAttribute`. Null when memory is short.
  virtual Attribute* createAttribute(const char* name, int flags) = 0;

  /// Deletes an attribute from `createAttribute`; null does nothing.
  virtual void releaseAttribute(Attribute* attribute) = 0;

  /// The process-wide `DefaultAllocator`, made on first use (thread-safe).
  /// It takes attributes from the pool "Attribute2" and falls back to the
  /// heap. It is never destroyed, so trees that outlive main still release
  /// through it safely.
  static AttributeAllocator& getDefault() noexcept;
};

}  // namespace Core::Portable
