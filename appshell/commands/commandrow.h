#pragma once
// The static command tables of the classes that answer commands.
//
// A table is an array of rows {category, name, handler, adjustment, flags,
// argument} ending with a row whose category is null:
//   const CommandRow<Foo> Foo::kCommands[] = {
//       {"File", "Save", &Foo::onSave, 0, 0, nullptr},
//       {nullptr, nullptr, nullptr, 0, 0, nullptr},
//   };
// dispatchCommandRows walks it: a row matches when its category equals the
// command's exactly (byte for byte, case-sensitive) and its name is empty or
// equals the command's exactly. The first matching row decides: its handler
// answers, and a false answer (or a row without handler) ends the walk, so
// the owner passes the command on (to Component::interpretCommand).

#include <cstdint>
#include <cstring>

#include "params/components/commandmsg.h"

template <class T>
struct CommandRow {
  using Handler = bool (T::*)(const CommandMsg& command);
  const char* category;  ///< null ends the table
  const char* name;      ///< empty or null: every name of the category
  Handler handler;       ///< null: the command is not available
  int32_t adjustment;    ///< added to the object's address before the call; 0 in every table
  int32_t flags;         ///< handed to the command table (see StaticCommandList)
  const char* argument;  ///< handed to the command table; null in every table
};

/// True when a row of rows took the command (its handler answered true).
template <class T>
bool dispatchCommandRows(T& object, const CommandRow<T>* rows, const CommandMsg& command) {
  for (const CommandRow<T>* row = rows; row && row->category; ++row) {
    if (std::strcmp(row->category, command.category.str()) != 0) continue;
    if (row->name && *row->name && std::strcmp(row->name, command.name.str()) != 0) continue;
    if (!row->handler) return false;
    T* target = reinterpret_cast<T*>(reinterpret_cast<char*>(&object) + row->adjustment);
    return (target->*row->handler)(command);
  }
  return false;
}
