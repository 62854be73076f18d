/*
 * Builds a tree of menus from an XML description and holds the top-level ones by reference count.
 * loadMenus reads the document and sends each "Menu" child of the root through buildMenu, which
 * calls itself for sub-menus, and then to addMenu. Titles pass through translate on the way. Menus
 * are appended, so a second load adds to what the first one left.
 */
#include "platform/gui/menus/menubar.h"

#include "platform/gui/menus/menu.h"
#include "platform/gui/xmldocumentreader.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/system/locale/itranslationtable.h"
#include "platform/text/istring.h"
#include "platform/text/textcodec.h"

namespace {

IUnknown* makeMenuBar() { return static_cast<IMenuBar*>(new MenuBar); }

// The table's text wins; without a table, or when it has no text for this key, the key itself is
// decoded as the title.
std::u16string translate(const std::string& text, ITranslationTable* strings) {
  if (strings) {
    IString* translated = nullptr;
    if (strings->getText(&translated, "Menu", text.c_str()) == kResultOk && translated) {
      std::u16string out(translated->data(), static_cast<size_t>(translated->length()));
      translated->release();
      return out;
    }
  }
  std::u16string out;
  if (!TextCodec::decode(TextEncoding::UTF8, text, out)) out.clear();  // not UTF-8: no title rather than half of one
  return out;
}

}  // namespace

void MenuBar::registerClass() { PlugInManager::instance().registerClass(kMenuBarClassId, &makeMenuBar); }

MenuBar::~MenuBar() {
  for (IMenu* m : menus_) m->release();
}

// Takes a reference of its own, so the caller still owes the release of the one it holds.
void MenuBar::addMenu(IMenu* menu) {
  if (!menu) return;
  menu->retain();
  menus_.push_back(menu);
}

// The menu is lent: no reference is added for the caller.
IMenu* MenuBar::getMenu(int32_t index) const {
  if (index < 0 || index >= countMenus()) return nullptr;
  return menus_[static_cast<size_t>(index)];
}

// The caller owns the reference returned and must release it.
IMenu* MenuBar::buildMenu(const XmlElement& element, IMenuExtension* extension, ITranslationTable* strings) {
  auto* menu = new Menu;
  menu->setTitle(translate(element.attributeOr("title", ""), strings));
  for (const XmlElement& child : element.children) {
    if (child.name == "Item") {
      std::string category = child.attributeOr("category", "");
      std::string name = child.attributeOr("name", "");
      // A command needs both parts; an entry lacking either is skipped and the rest of the menu
      // still loads.
      if (category.empty() || name.empty()) continue;
      menu->addCommandItem(translate(child.attributeOr("title", name), strings), category.c_str(), name.c_str());
    } else if (child.name == "Separator") {
      menu->addSeparator();
    } else if (child.name == "Menu") {
      IMenu* sub = buildMenu(child, extension, strings);
      menu->addSubMenu(sub);
      // addSubMenu retained the sub-menu, so the reference from buildMenu is given back here;
      // otherwise the sub-menu would leak.
      sub->release();
    } else if (child.name == "Placeholder") {
      // Called in document order, so what the extension appends lands between the entries before
      // and after the placeholder.
      if (extension) extension->extendMenu(menu, child.attributeOr("name", "").c_str());
    }
  }
  return menu;
}

bool MenuBar::loadMenus(const FileLocation& location, IMenuExtension* extension, ITranslationTable* strings) {
  XmlDocumentReader::Limits limits;
  limits.maxValueLength = 256;
  XmlElement root;
  // Returns before any menu is added, so a failed load leaves the bar as it was.
  if (!XmlDocumentReader::read(location, root, limits) || root.name != "MenuBar") return false;
  for (const XmlElement& child : root.children) {
    if (child.name != "Menu") continue;
    IMenu* menu = buildMenu(child, extension, strings);
    addMenu(menu);
    menu->release();
  }
  return true;
}
