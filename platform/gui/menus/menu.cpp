/*
 * Keeps a menu's entries in the order they were added and holds a reference to each sub-menu and
 * handler in them: the add methods retain, the destructor releases. Menus can also be made by
 * class UID through the plug-in manager.
 */
#include "platform/gui/menus/menu.h"

#include "platform/gui/icommandtable.h"
#include "platform/system/files/pluginmanager.h"

namespace {
IUnknown* makeMenu() { return static_cast<IMenu*>(new Menu); }
}  // namespace

void Menu::registerClass() { PlugInManager::instance().registerClass(kPopupMenuClassId, &makeMenu); }

Menu::~Menu() {
  for (MenuItem& item : items_) {
    if (item.subMenu) item.subMenu->release();
    if (item.handler) item.handler->release();
  }
}

void Menu::addCommandItem(const std::u16string& title, const char* category, const char* name) {
  addHandledCommandItem(title, category, name, nullptr);
}

void Menu::addHandledCommandItem(const std::u16string& title, const char* category, const char* name,
                                 ICommandTableHandler* handler) {
  MenuItem item;
  item.kind = MenuItem::kCommand;
  item.title = title;
  // A std::string cannot be made from null, so null is stored as empty text.
  item.category = category ? category : "";
  item.name = name ? name : "";
  item.handler = handler;
  if (handler) handler->retain();
  items_.push_back(std::move(item));
}

void Menu::addSeparator() {
  MenuItem item;
  item.kind = MenuItem::kSeparator;
  items_.push_back(std::move(item));
}

void Menu::addSubMenu(IMenu* menu) {
  if (!menu) return;
  MenuItem item;
  item.kind = MenuItem::kSubMenu;
  // The title is copied now; a later setTitle on the sub-menu leaves this entry unchanged.
  item.title = menu->getTitle();
  item.subMenu = menu;
  menu->retain();
  items_.push_back(std::move(item));
}

bool Menu::getItem(int32_t index, MenuItem& out) const {
  if (index < 0 || index >= countItems()) return false;
  // The copy carries the sub-menu and handler pointers without retaining them.
  out = items_[static_cast<size_t>(index)];
  return true;
}
