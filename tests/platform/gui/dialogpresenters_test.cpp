// The dialog services hand over to a display's presenter: the file selector
// takes only an absolute path it answers, the progress window is shown while
// its job runs and kept current, and the Options dialog needs the
// application's page reader. A queued answer is taken without showing
// anything.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/fileselector.h"
#include "platform/gui/services/optionsdialog.h"
#include "platform/gui/services/progresswindow.h"
#include "platform/system/files/pluginmanager.h"
#include "tests/platform/gui/plugintesting.h"

namespace {

// Plays the user: an empty answer stands for a cancelled dialog, any other is handed over as the
// chosen path, absolute or not.
class FakeFiles final : public IFileSelectorPresenter {
 public:
  bool runFileSelector(int32_t mode, const std::string& name, const std::vector<FileTypeInfo>& filters,
                       std::string& path) override {
    // Recorded before the answer is looked at, so a cancelled run still shows what the selector
    // passed on.
    shown = std::to_string(mode) + " " + name + " " + std::to_string(filters.size());
    if (answer.empty()) return false;
    path = answer;
    return true;
  }
  std::string answer;
  std::string shown;
};

TEST(DialogPresenters, TheFileSelectorTakesOnlyAnAbsolutePathThePresenterAnswers) {
  // The script is shared by the whole program; an answer left in it by another test would be taken
  // instead of asking the presenter.
  AnswerScript::instance().clear();
  FakeFiles files;
  FileSelector::setPresenter(&files);
  const struct {
    const char* answer;
    bool chosen;
  } cases[] = {{"/tmp/keys.html", true}, {"", false}, {"relative/keys.html", false}};
  for (const auto& c : cases) {
    // A new selector for each case, so that no location or filter carries over from the one
    // before.
    IFileSelector* selector = makePlugIn<IFileSelector>(IFileSelector::kClassId);
    ASSERT_NE(selector, nullptr);
    selector->addFilter({"Web Page", "html", "text/html"});
    selector->setFileName(u"keys.html");
    files.answer = c.answer;
    EXPECT_EQ(selector->run(IFileSelector::kSaveFile), c.chosen) << c.answer;
    // The presenter is asked in all three cases; the relative path is turned down only after it
    // has answered.
    EXPECT_EQ(files.shown, "2 keys.html 1");
    FileLocation chosen;
    EXPECT_EQ(selector->getLocation(chosen), c.chosen);
    std::string path;
    if (c.chosen) {
      EXPECT_TRUE(chosen.toPosixPath(path) && path == c.answer) << path;
    }
    selector->release();
  }
  // With a presenter in place, the script is not even asked.
  EXPECT_TRUE(AnswerScript::instance().asked().empty());
  // The presenter is a plain pointer to a local object, so it must be taken back before the test
  // returns.
  FileSelector::setPresenter(nullptr);
}

class FakeProgress final : public IProgressPresenter {
 public:
  void showProgress(ProgressWindow& w) override { log.push_back("show " + w.getShownTitle()); }
  void updateProgress(ProgressWindow& w) override {
    // std::to_string writes six decimals, hence "0.500000" in the expected log.
    log.push_back("update " + w.getShownTitle() + " " + w.getText(0) + " " + std::to_string(w.getFraction(0)));
  }
  void hideProgress(ProgressWindow&) override { log.push_back("hide"); }
  std::vector<std::string> log;
};

TEST(DialogPresenters, AProgressWindowIsShownFromItsFirstBeginToItsMatchingEndAndKeptCurrent) {
  FakeProgress presenter;
  ProgressWindow::setPresenter(&presenter);
  // The presenter and this test use the concrete class, so the cast relies on kClassId creating a
  // ProgressWindow.
  auto* window = static_cast<ProgressWindow*>(makePlugIn<IProgressWindow>(IProgressWindow::kClassId));
  ASSERT_NE(window, nullptr);
  // The placeholders are filled with the current step and the total each time the title is shown,
  // giving "Step 0 of 2" before the first step.
  window->setTitle(u"Step %(1) of %(2)");
  window->setTotal(2);
  EXPECT_TRUE(presenter.log.empty()) << "nothing is shown before the job begins";
  window->beginProgress(0);
  window->beginProgress(0);  // nested: still one window
  window->nextStep();
  window->setText(0, u"a.bin");
  window->setProgress(0, 0.5, false);
  // Ends only the nested begin: nothing is logged, and the window goes on reporting changes.
  window->endProgress(0);
  window->setProgress(0, 2.0, false);  // clamped
  window->endProgress(0);
  window->setText(0, u"late");  // hidden: not shown any more
  EXPECT_EQ(presenter.log, (std::vector<std::string>{
                               "show Step 0 of 2", "update Step 1 of 2  0.000000", "update Step 1 of 2 a.bin 0.000000",
                               "update Step 1 of 2 a.bin 0.500000", "update Step 1 of 2 a.bin 1.000000", "hide"}));
  // Shown again, then closed; a window that goes while shown is hidden too.
  presenter.log.clear();
  // The step count outlives the hiding, so the title reads "Step 1 of 2" at once.
  window->beginProgress(0);
  window->close();
  // The window is shown again, so close() must have ended the open begin; had it still counted,
  // this one would pass as nested and log nothing.
  window->beginProgress(0);
  // Releasing the last reference while shown logs the final "hide", so the presenter has to stay
  // set until after this call.
  window->release();
  EXPECT_EQ(presenter.log, (std::vector<std::string>{"show Step 1 of 2", "hide", "show Step 1 of 2", "hide"}));
  ProgressWindow::setPresenter(nullptr);
}

// Agrees to every dialog by returning 1, so a result of 0 below cannot have come from here.
class FakeOptions final : public IOptionsPresenter {
 public:
  int32_t runOptions(IUnknown* const*, int32_t count, int32_t index, IOptionPageReader&) override {
    shown = std::to_string(count) + " " + std::to_string(index);
    return 1;
  }
  std::string shown;
};

// The dialog needs a reader to be set before it shows anything; this one has no pages, which is
// enough because the fake presenter never calls it.
class NoPages final : public IOptionPageReader {
 public:
  std::string getListTitle(IUnknown*) override { return {}; }
  int32_t countPages(IUnknown*) override { return 0; }
  IUnknown* getPage(IUnknown*, int32_t) override { return nullptr; }
  int32_t getSelectedPage(IUnknown*) override { return -1; }
  void setSelectedPage(IUnknown*, int32_t) override {}
  std::string getPageTitle(IUnknown*) override { return {}; }
  NativeView* createPageView(IUnknown*) override { return nullptr; }
  void openPage(IUnknown*) override {}
  void closePage(IUnknown*) override {}
  bool hasChanges(IUnknown*) override { return false; }
  void applyPage(IUnknown*) override {}
};

TEST(DialogPresenters, TheOptionsDialogIsShownOnlyWithThePageReaderAndWithoutAQueuedAnswer) {
  AnswerScript& script = AnswerScript::instance();
  script.clear();
  FakeOptions presenter;
  NoPages reader;
  OptionsDialog::setPresenter(&presenter);
  IOptionsDialog* dialog = makePlugIn<IOptionsDialog>(IOptionsDialog::kClassId);
  ASSERT_NE(dialog, nullptr);
  IUnknown* lists[] = {dialog, dialog};  // the dialog does not look into them here
  EXPECT_EQ(dialog->run(lists, 2, 1), 0) << "no reader: headless, and nobody agrees";
  EXPECT_TRUE(presenter.shown.empty());
  OptionsDialog::setPageReader(&reader);
  EXPECT_EQ(dialog->run(lists, 2, 1), 1);
  EXPECT_EQ(presenter.shown, "2 1");
  // Emptied so that the next check can tell a new showing from the earlier one.
  presenter.shown.clear();
  // The queued 0 differs from the presenter's 1, so the result tells which of them answered.
  script.push("runOptionsDialog", 0);
  EXPECT_EQ(dialog->run(lists, 2, 1), 0);
  EXPECT_TRUE(presenter.shown.empty());
  // A null list gives 0 whatever the count says, and the presenter is not called.
  EXPECT_EQ(dialog->run(nullptr, 2, 0), 0);
  EXPECT_TRUE(presenter.shown.empty()) << "nothing to show";
  // Reader and presenter are shared by all dialogs and point to locals of this test, so both are
  // taken back.
  OptionsDialog::setPageReader(nullptr);
  OptionsDialog::setPresenter(nullptr);
  dialog->release();
  script.clear();
}

}  // namespace
