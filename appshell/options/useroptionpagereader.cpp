/*
 * Answers the dialog's questions about lists and pages that arrive as bare IUnknown pointers. Each
 * call queries the interface it needs afresh, and an object without it gets a neutral answer:
 * empty text, 0, -1, null, false or no action. Page numbers are those of the list's getOption, but
 * the selection is stored in the list as a page name.
 */
#include "appshell/options/useroptionpagereader.h"

#include <string>

#include "appshell/options/iuseroption.h"
#include "appshell/options/useroption.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/views/nativeview.h"
#include "platform/guivalues/rect.h"

namespace {

/// object's interface I, lent (the caller's object holds it), or null.
template <class I>
I* lent(IUnknown* object) {
  I* out = queryInterfaceOf<I>(object);
  // The query's reference is dropped at once, so the result may be used only while the caller
  // keeps the object.
  if (out) out->release();
  return out;
}

}  // namespace

UserOptionPageReader& UserOptionPageReader::instance() {
  static auto* reader = new UserOptionPageReader;
  return *reader;
}

std::string UserOptionPageReader::getListTitle(IUnknown* list) {
  IUserOptionList* l = lent<IUserOptionList>(list);
  return l ? toUtf8(l->getTitle()) : std::string();
}

int32_t UserOptionPageReader::countPages(IUnknown* list) {
  IUserOptionList* l = lent<IUserOptionList>(list);
  return l ? l->countOptions() : 0;
}

IUnknown* UserOptionPageReader::getPage(IUnknown* list, int32_t index) {
  IUserOptionList* l = lent<IUserOptionList>(list);
  return l ? l->getOption(index) : nullptr;
}

int32_t UserOptionPageReader::getSelectedPage(IUnknown* list) {
  IUserOptionList* l = lent<IUserOptionList>(list);
  if (!l) return -1;
  // The stored name is turned back into a number. If two pages share it, the first is reported,
  // even when the second was selected.
  for (int32_t i = 0, n = l->countOptions(); i < n; ++i)
    if (IUserOption* page = l->getOption(i); page && page->getName() == l->getLastSelected()) return i;
  return -1;
}

void UserOptionPageReader::setSelectedPage(IUnknown* list, int32_t index) {
  IUserOptionList* l = lent<IUserOptionList>(list);
  // An index without a page leaves the stored selection as it was.
  if (IUserOption* page = l ? l->getOption(index) : nullptr) l->setLastSelected(page->getName());
}

std::string UserOptionPageReader::getPageTitle(IUnknown* page) {
  IUserOption* p = lent<IUserOption>(page);
  return p ? toUtf8(p->getTitle()) : std::string();
}

NativeView* UserOptionPageReader::createPageView(IUnknown* page) {
  // The form name belongs to the concrete class, so another implementation of IUserOption gets no
  // view here.
  auto* option = dynamic_cast<UserOption*>(lent<IUserOption>(page));
  if (!option || option->getFormName().isEmpty()) return nullptr;
  NativeView* view = nullptr;
  if (IUnknown* made = option->createView(CString("Options"), Variant(), Rect{0, 0, kPageWidth, kPageHeight})) {
    INativeView* native = queryInterfaceOf<INativeView>(made);  // the reference handed on
    view = NativeView::from(native);
    if (!view && native) native->release();
    // Drops the reference from createView. The one added by the query goes to the caller with
    // view, or was released above when no NativeView came of it, and then the form factory is
    // tried.
    made->release();
  }
  return view ? view : FormFactory::instance().createForm(option->getFormName().str());
}

void UserOptionPageReader::openPage(IUnknown* page) {
  if (IUserOption* p = lent<IUserOption>(page)) p->open();
}

void UserOptionPageReader::closePage(IUnknown* page) {
  if (IUserOption* p = lent<IUserOption>(page)) p->close();
}

bool UserOptionPageReader::hasChanges(IUnknown* page) {
  IUserOption* p = lent<IUserOption>(page);
  return p && p->hasChanges();
}

void UserOptionPageReader::applyPage(IUnknown* page) {
  if (IUserOption* p = lent<IUserOption>(page)) (void)p->apply();
}
