#pragma once
// A menu of the GUI library as GTK shows it: a GMenu whose command entries
// are actions of an action group (named "<prefix>.<n>"), separators start a
// new section and sub-menus stay sub-menus. Choosing an entry runs its
// command as any menu's entry runs (MenuCommand), handed to the run loop as
// input of its next pass, so no command runs inside GLib's dispatch. Whether
// an entry can be chosen follows its command's check at refresh(). An entry
// run by the command table shows the key assigned to its command (the
// table's first), as the menu's "accel" attribute.
//
// Owns the model and the action group (widgets that show them take their own
// references) and holds the menus it was made from; each action holds its
// entry's menu, so a late choice still finds the entry's handler. GUI thread
// only.

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/gui/gtk/gobjecthandle.h"
#include "platform/gui/menus/imenu.h"

class GtkMenuModel {
 public:
  /// The entries of menu (lent), under the action prefix prefix.
  GtkMenuModel(IMenu* menu, const std::string& prefix);
  /// Each menu of bar (lent) as a sub-menu titled with the menu's title.
  GtkMenuModel(IMenuBar* bar, const std::string& prefix);
  ~GtkMenuModel();
  GtkMenuModel(const GtkMenuModel&) = delete;
  GtkMenuModel& operator=(const GtkMenuModel&) = delete;

  /// Lent while the object lives.
  GMenuModel* model() const { return G_MENU_MODEL(menu_.get()); }
  GActionGroup* actions() const { return G_ACTION_GROUP(actions_.get()); }
  const std::string& prefix() const { return prefix_; }

  /// Enables each entry's action when its command's check answers true.
  void refresh();
  /// The action of the first command entry titled title (UTF-8) and whether
  /// it is enabled; "" when no entry has that title (tests).
  std::string findAction(const std::string& title, bool& enabled) const;

  /// The GTK accelerator ("<Control>comma") of a key in any spelling the
  /// command table reads ("Ctrl+,"); "" for a key GTK cannot name.
  static std::string acceleratorOf(const char* key);
  /// The accelerator of the first key the command table assigns to
  /// (category, name); "" when it assigns none.
  static std::string acceleratorFor(const std::string& category, const std::string& name);

 private:
  struct Entry {
    IMenu* menu;  // lent: held by the action's data
    int32_t index;
    std::string title;
    GSimpleAction* action;  // lent: the group holds it
  };
  void append(GMenu* into, IMenu* menu);

  std::string prefix_;
  // Members go in reverse: the menu is let go of before the actions it names.
  GObjectHandle<GSimpleActionGroup> actions_;
  GObjectHandle<GMenu> menu_;
  std::vector<Entry> entries_;
};
