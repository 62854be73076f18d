#pragma once
// The commands the program announces to the GUI library's command table
// before any object that handles them exists, so menus, key assignments and
// the key editor can offer them.
//
// Each library adds its classes' rows from its registration function (in
// the fixed order of the libraries, never from static initialisers);
// Application::startup turns the list into command definitions. The list is
// not emptied by that: registering again defines the same commands again.
// GUI thread only.

#include <cstdint>
#include <vector>

#include "appshell/commands/commandrow.h"

class StaticCommandList {
 public:
  /// The flag that keeps a row out of the list (its owner still dispatches
  /// it through its own table).
  static constexpr int32_t kHidden = 1 << 4;
  /// The flag of a development command (the Debug menu's, the developer
  /// presets, ...): listed only by development builds (without NDEBUG),
  /// where a developer can run it.
  static constexpr int32_t kDevelopment = 1 << 5;
#ifdef NDEBUG
  static constexpr bool kDevelopmentBuild = false;
#else
  static constexpr bool kDevelopmentBuild = true;
#endif

  /// Whether a row of flags is listed by a build that is a development
  /// build or not.
  static bool isListed(int32_t flags, bool developmentBuild) {
    return !(flags & kHidden) && (developmentBuild || !(flags & kDevelopment));
  }

  /// Appends {category, name, flags, argument}; nothing for a null or empty
  /// name or a row this build does not list (isListed). The texts are lent
  /// and must be static.
  static void add(const char* category, const char* name, int32_t flags, const char* argument);
  /// add for every row of a static table.
  template <class T>
  static void addRows(const CommandRow<T>* rows) {
    for (const CommandRow<T>* row = rows; row && row->category; ++row)
      add(row->category, row->name, row->flags, row->argument);
  }

  /// Defines every entry, in list order, in the GUI library's command table:
  /// category, name and argument as given, display texts translated in the
  /// scope "Command" (the texts themselves without a string table), the
  /// null class UID, the entry's flags.
  static void registerCommands();

  static int32_t count();
  /// Empties the list (tests).
  static void clear();

 private:
  struct Entry {
    const char* category;
    const char* name;
    const char* argument;
    int32_t flags;
  };
  static std::vector<Entry>& entries();
};
