#pragma once

#include <cstdint>

namespace Core::Portable {

// A type id is a four-character code with the first character in the most
// significant byte: typeId("Para") == 0x50617261.
using TypeId = uint32_t;

// Builds a type id from a four-character literal. Use this rather than a
// multi-character literal, whose value the compiler is free to choose.
constexpr TypeId typeId(const char (&code)[5]) {
  return (TypeId(uint8_t(code[0])) << 24) | (TypeId(uint8_t(code[1])) << 16) | (TypeId(uint8_t(code[2])) << 8) |
         TypeId(uint8_t(code[3]));
}

// The interface of every object of the simulator's core library that can be
// asked for a class by type id.
class ITypedObject {
 public:
  // Answers this object as the class that `type` names (so the pointer may
  // be cast straight to that class), or null when the object is not of
  // that type. Never fails otherwise.
  virtual void* cast(TypeId type) = 0;

 protected:
  // Objects are deleted through their own class, never through this interface.
  ~ITypedObject() = default;
};

}  // namespace Core::Portable
