#pragma once

#include <cstdint>

namespace Core::Portable {

// One static row of a parameter table: everything a parameter is made from.
// Tables are written as aggregate initialisers in field order, e.g.
//   {ParamDescriptor::kToggle, 3, "mute", 0, 1, 0, 0, 1, ParamDescriptor::kPersistent, "onoff"}
// The texts it points at must outlive every parameter made from it.
struct ParamDescriptor {
  enum Type : int32_t { kToggle = 0, kInteger = 1, kList = 2, kFloat = 3, kString = 4, kAlias = 5, kColor = 6 };

  enum Flags : uint32_t {
    kReadOnly = 1,    // clients may not write it (the device itself may)
    kPersistent = 2,  // stored with the component's state
    kPrivate = 4,     // never shown to or accepted from clients
    kReserved = 8,
    kDescribe = 16  // its range or strings are described to clients
  };

  // Every field has a default, so a row may leave out its trailing fields.
  int32_t type = kToggle;  // one of Type
  int32_t id = 0;          // unique within one table
  char name[32] = {};      // at most 31 characters
  float minValue = 0.f;
  float maxValue = 0.f;
  float curveMid = 0.f;  // third setting of the curve
  float defaultValue = 0.f;
  float step = 0.f;
  uint32_t flags = 0;                    // a combination of Flags
  const char* unitName = nullptr;        // unit formatter name; null or empty for none
  const char* curveName = nullptr;       // curve (interpolator) name; null or empty for none
  const char* const* strings = nullptr;  // entry texts of a list, or null
  const char* title = nullptr;           // display title, not read by the simulator
  int32_t reserved = 0;                  // 0
};

}  // namespace Core::Portable
