/*
 * Turns a menu or a menu bar into a GMenu tree to display and an action group that runs its
 * entries. The constructors walk the menus through append(), which recurses into sub-menus and
 * records each command entry in entries_ with an action of its own, then call refresh() to enable
 * or disable those actions. A chosen action posts its menu and index to the run loop, where the
 * item is read afresh and run. Accelerators come from the command table, translated to GTK's
 * spelling.
 */
#include "platform/gui/gtk/gtkmenumodel.h"

#include <cctype>

#include "platform/gui/icommandtable.h"
#include "platform/gui/keyformatter.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/menus/menucommand.h"
#include "platform/text/objectreference.h"
#include "platform/text/utf8append.h"

namespace {

/// Menus read an underscore as the mark of a mnemonic: titles show theirs.
std::string labelOf(const std::string& title) {
  // "Save_As" becomes "Save__As", which GTK draws with one underscore; undoubled, the underscore
  // would vanish and the A become a mnemonic.
  std::string label;
  for (char c : title) {
    if (c == '_') label += '_';
    label += c;
  }
  return label;
}

/// The keyval of a key's name in the command table's display form ("Q",
/// ",", "F1", "PageUp"); 0 for a name GDK does not know.
guint keyvalOf(const std::string& key) {
  // A single character is lowered because Shift travels in the modifier mask: "Q" gives the keyval
  // of q.
  if (key.size() == 1)
    return gdk_unicode_to_keyval(static_cast<guint32>(std::tolower(static_cast<unsigned char>(key[0]))));
  // GDK spells these names differently and its lookup minds case, so they are mapped by hand.
  if (key == "Space") return GDK_KEY_space;
  if (key == "Backspace") return GDK_KEY_BackSpace;
  if (key == "PageUp") return GDK_KEY_Page_Up;
  if (key == "PageDown") return GDK_KEY_Page_Down;
  const guint keyval = gdk_keyval_from_name(key.c_str());
  return keyval == GDK_KEY_VoidSymbol ? 0 : keyval;
}

}  // namespace

std::string GtkMenuModel::acceleratorOf(const char* key) {
  std::string text = utf8Of(KeyFormatter::toDisplayText(key));
  GdkModifierType modifiers = GdkModifierType(0);
  const std::pair<const char*, GdkModifierType> names[] = {
      {"Ctrl+", GDK_CONTROL_MASK}, {"Alt+", GDK_ALT_MASK}, {"Shift+", GDK_SHIFT_MASK}, {"Meta+", GDK_META_MASK}};
  // Passes repeat until one strips nothing, so prefixes may stand in any order: "Shift+Ctrl+Q"
  // loses "Shift+" in the first pass and "Ctrl+" in the second. A prefix comes off only when text
  // follows it, so "Ctrl++" leaves "+" as the key.
  for (bool more = true; more;) {
    more = false;
    for (const auto& [name, mask] : names) {
      const size_t n = std::char_traits<char>::length(name);
      if (text.size() > n && text.compare(0, n, name) == 0) {
        modifiers = GdkModifierType(modifiers | mask);
        text.erase(0, n);
        more = true;
      }
    }
  }
  const guint keyval = keyvalOf(text);
  if (keyval == 0) return {};
  gchar* accel = gtk_accelerator_name(keyval, modifiers);
  std::string out = accel ? accel : "";
  g_free(accel);
  return out;
}

std::string GtkMenuModel::acceleratorFor(const std::string& category, const std::string& name) {
  const ICommandTable* table = GetCommandTable();
  std::string key, c, n;
  // The scan ends at the first match or when getKeyAt answers false; without a table the result is
  // empty.
  for (int32_t i = 0; table && table->getKeyAt(i, key, c, n); ++i)
    if (c == category && n == name) return acceleratorOf(key.c_str());
  return {};
}

namespace {

/// What an action needs to run its entry: the entry's menu and index.
struct Choice {
  ObjectReference<IMenu> menu;
  int32_t index;
};

// GLib calls this when the signal's closure goes, which ends the Choice's hold on the menu.
void freeChoice(gpointer data, GClosure*) { delete static_cast<Choice*>(data); }

void onActivate(GSimpleAction*, GVariant*, gpointer data) {
  const auto* choice = static_cast<const Choice*>(data);
  // The lambda copies the menu reference and the index, since the action and its Choice may be
  // gone by the time it runs. If the menu no longer answers for that index, nothing runs.
  RunLoop::instance().postInput([menu = choice->menu, index = choice->index] {
    MenuItem item;
    if (menu->getItem(index, item)) (void)MenuCommand::run(item);
  });
}

}  // namespace

GtkMenuModel::GtkMenuModel(IMenu* menu, const std::string& prefix)
    : prefix_(prefix),
      actions_(GObjectHandle<GSimpleActionGroup>::adopt(g_simple_action_group_new())),
      menu_(GObjectHandle<GMenu>::adopt(g_menu_new())) {
  if (menu) append(menu_.get(), menu);
  refresh();
}

GtkMenuModel::GtkMenuModel(IMenuBar* bar, const std::string& prefix)
    : prefix_(prefix),
      actions_(GObjectHandle<GSimpleActionGroup>::adopt(g_simple_action_group_new())),
      menu_(GObjectHandle<GMenu>::adopt(g_menu_new())) {
  for (int32_t i = 0; bar && i < bar->countMenus(); ++i) {
    IMenu* menu = bar->getMenu(i);
    auto sub = GObjectHandle<GMenu>::adopt(g_menu_new());
    append(sub.get(), menu);
    g_menu_append_submenu(menu_.get(), labelOf(utf8Of(menu->getTitle())).c_str(), G_MENU_MODEL(sub.get()));
  }
  refresh();
}

GtkMenuModel::~GtkMenuModel() = default;

void GtkMenuModel::append(GMenu* into, IMenu* menu) {
  auto section = GObjectHandle<GMenu>::adopt(g_menu_new());
  // Adds the gathered entries to into as one section and starts a new one. Empty sections are
  // dropped, so leading, trailing or doubled separators add nothing.
  auto closeSection = [&] {
    if (g_menu_model_get_n_items(G_MENU_MODEL(section.get())) > 0)
      g_menu_append_section(into, nullptr, G_MENU_MODEL(section.get()));
    section = GObjectHandle<GMenu>::adopt(g_menu_new());
  };
  for (int32_t i = 0; i < menu->countItems(); ++i) {
    MenuItem item;
    if (!menu->getItem(i, item)) continue;
    const std::string title = utf8Of(item.title);
    switch (item.kind) {
      case MenuItem::kSeparator:
        closeSection();
        break;
      case MenuItem::kSubMenu: {
        if (!item.subMenu) break;
        auto sub = GObjectHandle<GMenu>::adopt(g_menu_new());
        append(sub.get(), item.subMenu);
        g_menu_append_submenu(section.get(), labelOf(title).c_str(), G_MENU_MODEL(sub.get()));
        break;
      }
      case MenuItem::kCommand: {
        // The number is the entry's position in entries_, counted across all menus and sub-menus;
        // findAction() rebuilds the action name from it, so entries_ must keep its order. It is
        // not the menu index: in a first menu of Open, separator, Quit, the last has index 2 but
        // action "1".
        const std::string name = std::to_string(entries_.size());
        {
          auto action = GObjectHandle<GSimpleAction>::adopt(g_simple_action_new(name.c_str(), nullptr));
          g_signal_connect_data(action.get(), "activate", G_CALLBACK(onActivate),
                                new Choice{ObjectReference<IMenu>(menu), i}, &freeChoice, GConnectFlags(0));
          g_action_map_add_action(G_ACTION_MAP(actions_.get()), G_ACTION(action.get()));
          entries_.push_back(Entry{menu, i, title, action.get()});
        }  // the group holds the action
        auto entry =
            GObjectHandle<GMenuItem>::adopt(g_menu_item_new(labelOf(title).c_str(), (prefix_ + "." + name).c_str()));
        // Shown beside the title; the key itself goes through the command table.
        const std::string accel = item.handler ? std::string() : acceleratorFor(item.category, item.name);
        if (!accel.empty()) g_menu_item_set_attribute(entry.get(), "accel", "s", accel.c_str());
        g_menu_append_item(section.get(), entry.get());
        break;
      }
    }
  }
  closeSection();
}

void GtkMenuModel::refresh() {
  for (const Entry& entry : entries_) {
    MenuItem item;
    // An entry whose item can no longer be read counts as disabled.
    const bool enabled = entry.menu->getItem(entry.index, item) && MenuCommand::isEnabled(item);
    if (g_action_get_enabled(G_ACTION(entry.action)) != enabled) g_simple_action_set_enabled(entry.action, enabled);
  }
}

std::string GtkMenuModel::findAction(const std::string& title, bool& enabled) const {
  // Compares the plain title, not the label with its doubled underscores.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].title == title) {
      enabled = g_action_get_enabled(G_ACTION(entries_[i].action));
      return prefix_ + "." + std::to_string(i);
    }
  enabled = false;
  return {};
}
