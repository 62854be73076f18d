#pragma once
// The manager of the Options dialog's page lists: the default list
// ("UserOptions", titled "Options") first, then the lists others add. It
// remembers the page selected last in the default list through the user
// settings section "UserOptions" (read when the manager is made, written by
// its terminator) and opens the GUI library's Options dialog on its lists.
//
// Ownership: the lists (one reference each). The process's manager is kept
// by the class registry until exit. GUI thread only.

#include <vector>

#include "appshell/options/iuseroption.h"
#include "appshell/options/useroptionlist.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"

class UserOptionManager : public Object {
  DECLARE_CLASS_ABSTRACT(UserOptionManager, Object)
 public:
  /// The process's manager, made on first use (and then kept by the class
  /// registry until exit). Lent.
  static UserOptionManager& instance();
  /// True once instance() has made the manager.
  static bool exists();

  /// The terminator of the framework (order kTerminatorOrder): when the
  /// manager exists, saves the default list into the user settings section
  /// "UserOptions" and removes every page from it. The user settings are
  /// written later by the "Runtime" terminator (order 900): terminators run
  /// highest order first, so the saved "lastSelected" reaches the file.
  static void terminate();
  static constexpr int32_t kTerminatorOrder = 1000;

  /// A manager of its own (the process uses instance()): the default list,
  /// loaded from the user settings section "UserOptions" (made when
  /// missing).
  UserOptionManager();
  ~UserOptionManager() override;

  /// The default list (lent).
  UserOptionList& getDefaultList() const { return *lists_.front(); }
  /// Appends list (retained); false for null or a list already held.
  [[nodiscard]] bool addList(UserOptionList* list);
  int32_t countLists() const { return static_cast<int32_t>(lists_.size()); }
  /// True when some list of the manager holds a page: the Options dialog
  /// has something to show.
  bool hasPages() const;

  /// The first page named exactly name, lists in order and pages in order
  /// within a list (lent), or null. list, when given, receives the list
  /// holding it (lent), and stays untouched when there is none.
  IUserOption* findOption(const String& name, IUserOptionList** list = nullptr) const;

  /// Opens the Options dialog on every list, with list (null: the default
  /// list) selected; a list the manager does not hold is shown after its
  /// own lists. Nothing is shown when no page would be: not in list when it
  /// is not held, and in none of the manager's lists. With page given, its
  /// name becomes the list's lastSelected. After the dialog ran, an
  /// automatic save of the user settings is requested. True when the dialog
  /// ran; false when there was nothing to show or no dialog could be made.
  bool runDialog(IUserOptionList* list, IUserOption* page);

  /// The default list's "lastSelected" into the user settings section.
  void saveSettings() const;

 private:
  std::vector<ObjectReference<UserOptionList>> lists_;  // the default list first
};
