#pragma once

#include <cstdint>

namespace Core::Portable {

// One static row of a parameter table: everything a parameter is made from.
// Tables are written as aggregate initialisers in field order, e.g.
//   {ParamDescriptor::kToggle, 3, "mute", 0, 1, 0, 0, 1, ParamDescriptor::kPersistent, "onoff"}
// The texts it points at must outlive every parameter made from it.
struct ParamDescriptor
{
    enum Type : int32_t
    {
        kToggle = 0,
        kInteger = 1,
        kList = 2,
        kFloat = 3,
        kString = 4,
        kAlias = 5,
        kColor = 6
    };

    enum Flags : uint32_t
    {
        kReadOnly = 1,    // clients may not write it (the device itself may)
        kPersistent = 2,  // stored with the component's state
        kPrivate = 4,     // never shown to or accepted from clients
        kReserved = 8,
        kDescribe = 16    // its range or strings are described to clients
    };

    int32_t type;               // one of Type
    int32_t id;                 // unique within one table
    char name[32];              // at most 31 characters
    float minValue;
    float maxValue;
    float curveMid;             // third setting of the curve
    float defaultValue;
    float step;
    uint32_t flags;             // a combination of Flags
    const char* unitName;       // unit formatter name; null or empty for none
    const char* curveName;      // curve (interpolator) name; null or empty for none
    const char* const* strings; // entry texts of a list, or null
    const char* title;          // display title, not read by the simulator
    int32_t reserved;           // 0
};

} // namespace Core::Portable
