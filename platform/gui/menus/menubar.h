#pragma once
// The menu bar of the headless GUI library, read from a menu description:
//   <MenuBar>
//     <Menu title="File">
//       <Item category="File" name="Quit"/>        title: the name unless given
//       <Separator/>
//       <Menu title="More"> ... </Menu>            a sub-menu
//       <Placeholder name="Plindor"/>              filled by the application
//     </Menu>
//   </MenuBar>
// Titles are translated through the string table (scope "Menu") when one is
// given. Elements of other names are skipped. Bounds as XmlDocumentReader's,
// with 256 bytes per text.

#include <vector>

#include "platform/gui/menus/imenu.h"
#include "platform/text/unknownimplementation.h"

struct XmlElement;

class MenuBar final : public UnknownImplementation<IMenuBar> {
 public:
  /// Enters the menu bar class (kMenuBarClassId) with the plug-in manager.
  static void registerClass();

  MenuBar() = default;

  bool loadMenus(const FileLocation& location, IMenuExtension* extension, ITranslationTable* strings) override;
  void addMenu(IMenu* menu) override;
  int32_t countMenus() const override { return static_cast<int32_t>(menus_.size()); }
  IMenu* getMenu(int32_t index) const override;

 private:
  /// Releases the menus.
  ~MenuBar() override;
  static IMenu* buildMenu(const XmlElement& element, IMenuExtension* extension, ITranslationTable* strings);
  std::vector<IMenu*> menus_;  // retained
};
