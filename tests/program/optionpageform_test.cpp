// The Options dialog's pages: each shows its form, made for the page, with
// a control per setting, and the built-in theme's icon.

#include "program/forms/optionpageform.h"

#include <gtest/gtest.h>

#include "appshell/options/commandeditoroption.h"
#include "appshell/options/commandschemeoption.h"
#include "core/text/cstring.h"
#include "params/components/component.h"
#include "platform/gui/iimage.h"
#include "platform/gui/itheme.h"
#include "platform/gui/ithememanager.h"
#include "program/forms/programforms.h"
#include "tests/program/formtesting.h"

namespace {

/// The built-in theme is the application's while the object lives.
struct BuiltInTheme {
  // The load is checked with EXPECT, so a failed load is reported and the test goes on with
  // whatever loadTheme left in theme, null if it wrote nothing.
  BuiltInTheme() {
    FileLocation builtIn;
    builtIn.protocol = "resource";
    builtIn.path = "default.theme";
    ITheme* theme = nullptr;
    EXPECT_EQ(GetThemeManager()->loadTheme(&theme, builtIn, "speakerapp", nullptr, nullptr), kResultOk);
    Component::setApplicationTheme(theme);
    // The reference got from loadTheme is given back only after the theme has been handed on; the
    // check covers a failed load.
    if (theme) theme->release();
  }
  // Taking the theme away again matters to other tests in the same process: the icon test expects
  // a page to have no icon before it makes its own BuiltInTheme.
  ~BuiltInTheme() { Component::setApplicationTheme(nullptr); }
};

}  // namespace

TEST(OptionPageForm, APageShowsItsFormWithAControlPerSetting) {
  ProgramForms::registerForms();
  for (const char* form : {CommandSchemeOption::kFormName, CommandEditorOption::kFormName}) {
    ObjectReference<UserOption> page;
    // Compared as text, since == on two plain char pointers would compare addresses.
    if (std::string(form) == CommandSchemeOption::kFormName)
      page = makeObject<CommandSchemeOption>();
    else
      page = makeObject<CommandEditorOption>();
    ASSERT_STREQ(page->getFormName().str(), form);
    auto view = ObjectReference<IUnknown>::adopt(page->createView(CString("Options"), Variant(), Rect()));
    ASSERT_NE(view, nullptr) << form;
    auto native = queryReference<INativeView>(view.get());
    ASSERT_NE(native, nullptr);
    // Every setting of the page has its control, bound to the page's own
    // parameter.
    std::vector<ParamControlView*> rows;
    collectViews(NativeView::from(native.get()), rows);
    // Asserted, not expected, because the loop below indexes rows by parameter number and would
    // run past the end if a control were missing.
    ASSERT_EQ(static_cast<int32_t>(rows.size()), page->getParams().countParameters()) << form;
    // The match is by position, so the controls must come out of the view tree in the order of the
    // page's parameters.
    for (int32_t i = 0; i < page->getParams().countParameters(); ++i)
      EXPECT_EQ(rows[static_cast<size_t>(i)]->getParameter(), page->getParams().getParameterAt(i)) << form;
    // The same page that just gave a view gives none for another view name.
    EXPECT_EQ(page->createView(CString("Other"), Variant(), Rect()), nullptr);
  }
}

TEST(OptionPageForm, APageWithoutAFormOrAnotherControllerGetsNone) {
  // With the forms registered, the null below cannot come from a missing registration.
  ProgramForms::registerForms();
  auto page = makeObject<UserOption>(String("Plain"), String("Plain"));
  EXPECT_EQ(page->createView(CString("Options"), Variant(), Rect()), nullptr) << "no form named";
  EXPECT_EQ(OptionPageForm::make(nullptr), nullptr);
  auto component = makeObject<Component>(String("NoPage"), String());
  EXPECT_EQ(OptionPageForm::make(component->asUnknown()), nullptr);
}

TEST(OptionPageForm, PagesHaveTheIconsOfTheBuiltInTheme) {
  auto scheme = makeObject<CommandSchemeOption>();
  // Asked before BuiltInTheme exists. The same page is asked again in the loop below and must then
  // have an icon, so a look-up that found nothing must not be kept as the answer.
  EXPECT_EQ(scheme->getIcon(), nullptr) << "no theme yet";
  BuiltInTheme theme;
  auto editor = makeObject<CommandEditorOption>();
  for (UserOption* page : {static_cast<UserOption*>(scheme.get()), static_cast<UserOption*>(editor.get())}) {
    IImage* icon = page->getIcon();
    ASSERT_NE(icon, nullptr) << CString(page->getName(), TextEncoding::UTF8).str();
    EXPECT_EQ(icon->getWidth(), 32);
    EXPECT_EQ(icon->getHeight(), 32);
    EXPECT_EQ(page->getIcon(), icon) << "read once, then kept";
  }
  // The theme is still set here, so the null comes from this page and not from a missing theme.
  auto plain = makeObject<UserOption>(String("Plain"), String("Plain"));
  EXPECT_EQ(plain->getIcon(), nullptr) << "the theme has no icon for it";
}
