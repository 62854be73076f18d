#pragma once
// Menus of the GUI library: a menu of command entries, separators and
// sub-menus; the menu bar read from a menu description; the application's
// hook that fills placeholders of the description.

#include <cstdint>
#include <string>

#include "platform/system/files/filelocation.h"
#include "platform/text/iunknown.h"

class IMenu;
class ITranslationTable;
class ICommandTableHandler;

/// Class UID of popup menus for the plug-in manager (interface IMenu).
inline constexpr UID kPopupMenuClassId{0xB2AF5314, 0xD86D, 0x4BBE, 0x92, 0x90, 0x71, 0x22, 0x88, 0x79, 0x09, 0x05};
/// Class UID of the menu bar for the plug-in manager (interface IMenuBar).
inline constexpr UID kMenuBarClassId{0x32AC7729, 0x5EE3, 0x4273, 0xAF, 0x9D, 0xAF, 0x50, 0x1E, 0x7C, 0xE5, 0xB0};

/// One entry of a menu as IMenu::getItem answers it.
struct MenuItem {
  enum Kind : int32_t { kCommand = 0, kSeparator = 1, kSubMenu = 2 };
  Kind kind = kCommand;
  std::u16string title;
  std::string category;  ///< kCommand
  std::string name;      ///< kCommand
  /// kCommand: who runs the command, lent; null: the command table.
  ICommandTableHandler* handler = nullptr;
  IMenu* subMenu = nullptr;  ///< kSubMenu, lent
};

class IMenu : public IUnknown {
 public:
  static constexpr UID iid{0x3549F3A9, 0xD5D8, 0x49EA, 0xAD, 0xB6, 0xD9, 0x0A, 0x07, 0xEF, 0x17, 0x8D};

  virtual void setTitle(const std::u16string& title) = 0;
  virtual const std::u16string& getTitle() const = 0;
  /// Appends an entry that runs (category, name) through the command table.
  virtual void addCommandItem(const std::u16string& title, const char* category, const char* name) = 0;
  /// Appends an entry that runs (category, name) through handler (retained
  /// by the menu; null: the command table).
  virtual void addHandledCommandItem(const std::u16string& title, const char* category, const char* name,
                                     ICommandTableHandler* handler) = 0;
  virtual void addSeparator() = 0;
  /// Appends menu (retained) as a sub-menu; null is ignored.
  virtual void addSubMenu(IMenu* menu) = 0;
  virtual int32_t countItems() const = 0;
  /// The entry at index into out; false outside 0..count-1.
  virtual bool getItem(int32_t index, MenuItem& out) const = 0;

 protected:
  ~IMenu() = default;
};

/// The application's hook into a menu description's placeholders.
class IMenuExtension : public IUnknown {
 public:
  static constexpr UID iid{0x8A41C0E6, 0x27D5, 0x4F92, 0x81, 0x3B, 0xC6, 0x09, 0x5E, 0xA4, 0x7D, 0x12};
  /// Fills the menu (lent) at the placeholder of that name.
  virtual void extendMenu(IMenu* menu, const char* placeholder) = 0;

 protected:
  ~IMenuExtension() = default;
};

class IMenuBar : public IUnknown {
 public:
  static constexpr UID iid{0x35B765D3, 0xB428, 0x49BF, 0xB6, 0xF3, 0xB2, 0x7B, 0x37, 0xC5, 0x96, 0xEC};

  /// Reads a menu description (see MenuBar) and appends its menus.
  /// extension and strings are lent for the call and may be null. False
  /// (nothing appended) when the description does not read.
  virtual bool loadMenus(const FileLocation& location, IMenuExtension* extension, ITranslationTable* strings) = 0;
  /// Appends menu (retained); null is ignored.
  virtual void addMenu(IMenu* menu) = 0;
  virtual int32_t countMenus() const = 0;
  /// The menu at index (lent), null outside.
  virtual IMenu* getMenu(int32_t index) const = 0;

 protected:
  ~IMenuBar() = default;
};
