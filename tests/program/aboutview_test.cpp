// The about box: made by name through the application, its lines whole,
// and shown as a dialog by Help/About, one that only tells (OK alone).

#include "program/forms/aboutview.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/cstring.h"
#include "params/components/commandmsg.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/headlessdialogbuilder.h"
#include "platform/gui/services/idialogbuilder.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/text/unknownimplementation.h"
#include "program/forms/programforms.h"
#include "speakers/app/speakerapp.h"
#include "tests/program/formtesting.h"
#include "tests/speakers/speakertesting.h"

TEST(AboutBox, IsMadeByNameWithNameVersionAndCopyrightReadWhole) {
  ProgramForms::registerForms();
  // The view comes back as a bare reference. Adopting it lets the smart pointer release it on
  // every way out, a failed ASSERT included.
  auto view = ObjectReference<IUnknown>::adopt(app().createView(CString(Application::kAboutView), Variant(), Rect()));
  ASSERT_NE(view, nullptr);
  auto native = queryReference<INativeView>(view.get());
  ASSERT_NE(native, nullptr);
  const std::vector<std::string> texts = drawnTexts(native.get());
  // An ASSERT, since the subscripts below would read past the end of a shorter list.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "Dovrin Control");
  // A search from position 0 that must answer 0 is a prefix test, so the line may go on after
  // "Linux".
  EXPECT_EQ(texts[1].rfind("Dovrin Control 1.5.0.58513 Linux", 0), 0u) << texts[1];
  EXPECT_EQ(texts[2], AboutView::kWhat);
  EXPECT_EQ(texts[3], "Copyright 2020 Korvalis");
}

TEST(AboutBox, ABoxIsWideEnoughForItsLongestLine) {
  // 126 characters, the version at the very end: the first part to go missing if the box were too
  // narrow.
  const std::vector<std::string> lines{"short", std::string(120, 'W') + " 1.2.3"};
  auto* about = new AboutView(lines, "Head");
  INativeView* view = UserControl::handOverNativeView(about);
  ASSERT_NE(view, nullptr);
  // Drawn as given: a line cut short would read as another text.
  const std::vector<std::string> texts = drawnTexts(view);
  // The heading is drawn first, so the given lines follow one place later: lines[1] is texts[2].
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[2], lines[1]);
  view->release();
}

TEST(AboutBox, HelpAboutShowsItAsADialog) {
  ProgramForms::registerForms();
  // The script is shared by the whole process; once cleared, only the dialog asked for below can
  // satisfy wasAsked.
  AnswerScript::instance().clear();
  CommandMsg about{CString("Help"), CString("About"), nullptr, false};
  EXPECT_TRUE(app().onAbout(about));
  EXPECT_TRUE(AnswerScript::instance().wasAsked("runDialog: About Dovrin Control"));
}

namespace {

/// A dialog builder that keeps the style it was asked to run with.
class StyleKeeper final : public UnknownImplementation<IDialogBuilder> {
 public:
  // Static because the registered factory makes the builder out of the test's reach: there is no
  // object to ask afterwards.
  static inline int64_t style = -1;
  void setTheme(IUnknown*) override {}
  void setTranslations(ITranslationTable*) override {}
  int32_t runDialog(INativeView*, int64_t s, int32_t, int32_t) override {
    style = s;
    return 1;
  }
};

}  // namespace

TEST(AboutBox, OnlyTellsSoItsOneButtonIsOK) {
  ProgramForms::registerForms();
  // The dialog builder is looked up by class id, so the present one is unregistered before
  // StyleKeeper takes its place.
  PlugInManager& plugIns = PlugInManager::instance();
  (void)plugIns.unregisterClass(IDialogBuilder::kClassId);
  (void)plugIns.registerClass(IDialogBuilder::kClassId,
                              []() -> IUnknown* { return static_cast<IDialogBuilder*>(new StyleKeeper); });
  CommandMsg about{CString("Help"), CString("About"), nullptr, false};
  EXPECT_TRUE(app().onAbout(about));
  (void)plugIns.unregisterClass(IDialogBuilder::kClassId);
  // Puts the headless builder back, since the registry outlives this test and others in the
  // process show dialogs through it.
  HeadlessDialogBuilder::registerClass();
  // Tests the one bit, so other style flags may be set beside it.
  EXPECT_NE(StyleKeeper::style & IDialogBuilder::kTellOnly, 0) << StyleKeeper::style;
}
