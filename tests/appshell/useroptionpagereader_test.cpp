// The Options dialog on a display reads the shell's lists and pages through
// the reader the manager enters: titles, pages in list order, the page
// selected last, each page's view by its form name, and open, changes,
// apply and close passed on to the page.

#include "appshell/options/useroptionpagereader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appshell/options/useroption.h"
#include "appshell/options/useroptionlist.h"
#include "appshell/options/useroptionmanager.h"
#include "core/text/cstring.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/services/optionsdialog.h"
#include "platform/gui/views/nativeview.h"

namespace {

/// Does what a display's dialog does with the reader, and writes down what
/// it read: per list "title: page (view) page ...", the selected index.
class ReadingPresenter final : public IOptionsPresenter {
 public:
  int32_t runOptions(IUnknown* const* lists, int32_t count, int32_t index, IOptionPageReader& reader) override {
    shownIndex = index;
    for (int32_t l = 0; l < count; ++l) {
      std::string line = reader.getListTitle(lists[l]) + ":";
      for (int32_t i = 0; i < reader.countPages(lists[l]); ++i) {
        IUnknown* page = reader.getPage(lists[l], i);
        if (!page) continue;
        reader.openPage(page);
        NativeView* view = reader.createPageView(page);
        line += " " + reader.getPageTitle(page) + (view ? " (view)" : "");
        if (view) view->release();
        if (reader.hasChanges(page)) reader.applyPage(page);
        reader.closePage(page);
      }
      line += " selected " + std::to_string(reader.getSelectedPage(lists[l]));
      read.push_back(line);
    }
    EXPECT_EQ(reader.getPage(lists[0], 99), nullptr);
    reader.setSelectedPage(lists[index], 0);
    return 1;
  }
  std::vector<std::string> read;
  int32_t shownIndex = -1;
};

TEST(UserOptionPageReader, TheDialogReadsThePagesTheirViewsAndPutsTheirEditsIntoEffect) {
  AnswerScript::instance().clear();
  FormFactory::instance().registerForm("Test/NetworkPage", [] {
    auto* view = new NativeView;
    view->setSize(Rect{0, 0, 100, 100});
    return view;
  });
  ReadingPresenter presenter;
  OptionsDialog::setPresenter(&presenter);
  {
    UserOptionManager manager;
    auto devices = makeObject<UserOptionList>(String(u"Devices"), String(u"Speakers"));
    ASSERT_TRUE(manager.addList(devices.get()));
    auto general = makeObject<UserOption>(String(u"General"), String(u"General Settings"));
    auto network = makeObject<UserOption>(String(u"Network"), String(u"Network"));
    network->setFormName(CString("Test/NetworkPage"));
    network->setModified(true);
    auto firmware = makeObject<UserOption>(String(u"Firmware"), String(u"Firmware"));
    ASSERT_TRUE(manager.getDefaultList().addChild(general.get()));
    general->retain();  // the list's reference
    ASSERT_TRUE(devices->addChild(network.get()));
    network->retain();
    ASSERT_TRUE(devices->addChild(firmware.get()));
    firmware->retain();

    ASSERT_TRUE(manager.runDialog(devices.get(), firmware.get()));
    EXPECT_EQ(presenter.shownIndex, 1);
    EXPECT_EQ(presenter.read, (std::vector<std::string>{"Options: General Settings selected -1",
                                                        "Speakers: Network (view) Firmware selected 1"}));
    EXPECT_FALSE(network->hasChanges()) << "applied";
    EXPECT_EQ(devices->getLastSelected(), String(u"Network")) << "what the dialog selected is remembered";
    EXPECT_TRUE(AnswerScript::instance().asked().empty()) << "shown, not asked";
    manager.getDefaultList().removeAllOptions();
    devices->removeAllOptions();
  }
  OptionsDialog::setPresenter(nullptr);
  OptionsDialog::setPageReader(nullptr);
  FormFactory::instance().registerForm("Test/NetworkPage", {});
}

}  // namespace
