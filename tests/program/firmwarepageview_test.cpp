// The firmware page: the packages in the DFU folder, the choice of one, and
// the buttons of each state pressing the speaker's firmware block as a
// person would.

#include "program/forms/firmwarepageview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/async/iasyncoperation.h"
#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/services/formfactory.h"
#include "program/forms/firmwareform.h"
#include "program/forms/programforms.h"
#include "remote/builder/componentbuilder.h"
#include "remote/components/remotecomponent.h"
#include "speakers/firmware/dfuinspector.h"
#include "speakers/firmware/firmwareupdatecomponent.h"
#include "tests/program/formtesting.h"
#include "tests/support/testhome.h"

namespace {

using Block = FirmwareUpdateComponent;

/// A device root that keeps what would go to the device to itself.
class QuietRoot : public RemoteComponent {
 public:
  // The tree's root names itself as the remote root, so the components below it end their search
  // here and need no connection.
  IParameterController* getRemoteRoot() const override { return const_cast<QuietRoot*>(this)->asParameterController(); }
  // Reports the change as dealt with and passes it nowhere.
  bool paramChanged(IParameter*) override { return true; }
};

// Takes the shared inspector out of the runtime environment and gives up its reference only if it
// really was a child there. With no inspector it does nothing, so it can be called before and
// after a test alike.
void dropInspector() {
  if (DFUInspector* inspector = DFUInspector::peekInstance())
    if (RuntimeEnvironment::instance().removeChild(inspector)) inspector->release();
}

class FirmwarePage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The same title is a folder name in the path writeIncompletePackage builds, so the two must
    // agree.
    RuntimeEnvironment::instance().setTitle(String("Dovrin Control"));
    dropInspector();
    (void)DFUInspector::instance();  // made at start, before any speaker's tree
    // The factory has to be known before the template is built, or the tree would have no block of
    // this class for the lookup below.
    ASSERT_TRUE(Block::addFactory());
    root = makeObject<QuietRoot>();
    ASSERT_TRUE(ComponentBuilder::buildFromTemplate(root.get(), "DovrinK7Speaker", &RemoteComponent::kClassInfo));
    ASSERT_EQ(root->initialize(nullptr), kResultOk);
    auto* child = root->findChildComponent(String("firmwareupdate"));
    // The cast check guards the static_cast that follows.
    ASSERT_TRUE(child && child->canCast(&Block::kClassInfo));
    block = static_cast<Block*>(child);
  }
  // The view goes first, because the page was given the block and the version parameter, both of
  // which belong to root's tree. A test that never called makePage leaves view null.
  void TearDown() override {
    if (view) view->release();
    (void)root->terminate();
    root.reset();
    dropInspector();
  }
  /// A package folder whose "upgrade" folder lacks the image.
  void writeIncompletePackage(const std::string& name) {
    const std::string upgrade = home.path() + "/home/docs/Korvalis/Dovrin Control/DFU/" + name + "/upgrade";
    std::filesystem::create_directories(upgrade);
    // The stream is a temporary, closed at the end of the statement, so the script is on disk
    // before anyone looks for it.
    std::ofstream(upgrade + "/fw-local-upgrade.sh") << "#!/bin/sh\n";
  }
  // Call it after the package folders are written: the inspector was made in SetUp, before they
  // existed, and the refresh is what finds them.
  void makePage() {
    DFUInspector::instance()->refresh();
    page = new FirmwarePageView(Rect{0, 0, 760, 400}, block, "Firmware - KR7 FW-1",
                                root->findParameter(CString("version")));
    // From here the page lives through view, which TearDown releases; page is only a plain pointer
    // into it.
    view = UserControl::handOverNativeView(page);
    ASSERT_NE(view, nullptr);
  }
  int32_t state() const { return page->getState(); }
  void press(const Rect& r) { clickAt(*page, middleOf(r)); }

  // Declared first and so destroyed last, after everything that may use its folders.
  TestHome home{"dovrin-firmware-page"};
  ObjectReference<QuietRoot> root;
  Block* block = nullptr;
  FirmwarePageView* page = nullptr;
  INativeView* view = nullptr;
};

}  // namespace

// Walks the states kNone, kConfirm, back to kNone, kConfirm again, kComplete and kNone, checking
// that page and block agree.
TEST_F(FirmwarePage, AChosenPackageLeadsThroughTheQuestionToTheBlocksAnswer) {
  writeIncompletePackage("kr7-2.0.1");
  makePage();
  EXPECT_TRUE(drawsText(view, "kr7-2.0.1"));
  EXPECT_TRUE(drawsText(view, "Update Firmware"));
  EXPECT_TRUE(drawsText(view, std::string("Installed version: ") + FirmwarePageView::kNoVersion));

  press(page->firstButtonRect());  // nothing chosen yet: the button does nothing
  EXPECT_EQ(state(), Block::kNone);

  press(page->rowRect(0));
  press(page->firstButtonRect());
  EXPECT_EQ(state(), Block::kConfirm);
  EXPECT_EQ(page->stateLines(), std::vector<std::string>{FirmwarePageView::kQuestion});
  EXPECT_TRUE(drawsText(view, "Back"));

  press(page->firstButtonRect());  // "Back"
  EXPECT_EQ(state(), Block::kNone);

  // No row is pressed again: the choice made before "Back" still holds, so this leads straight to
  // the question.
  press(page->firstButtonRect());
  press(page->secondButtonRect());  // "OK": the block checks the package and refuses it
  // The answer arrives through the run loop. The 200 rounds bound the wait, and the ASSERT after
  // it tells an answer from a wait that ran out.
  for (int i = 0; i < 200 && state() != Block::kComplete; ++i) RunLoop::instance().processPendingEvents();
  ASSERT_EQ(state(), Block::kComplete);
  Variant title;
  // The reason is read from the block's own title parameter, so its wording may change freely. It
  // must not be empty, or the comparison would pass with nothing shown.
  const std::string reason(
      CString(block->findParameterByTag(Block::kTitle)->getValue(title).asString(), TextEncoding::UTF8).str());
  ASSERT_FALSE(reason.empty());
  EXPECT_EQ(page->stateLines().front(), reason);
  EXPECT_TRUE(drawsText(view, reason));

  press(page->firstButtonRect());  // "OK"
  EXPECT_EQ(state(), Block::kNone);
}

TEST_F(FirmwarePage, AnEmptyFolderSaysWhereThePackagesGo) {
  makePage();
  EXPECT_TRUE(drawsText(view, FirmwarePageView::kNoPackages));
  // There is no row here, so the press lands on empty space and must not count as a choice.
  press(page->rowRect(0));
  press(page->firstButtonRect());
  EXPECT_EQ(state(), Block::kNone) << "no package, no update";
}

// Runs without the fixture, so no speaker tree exists and the form has no block to offer.
TEST(FirmwarePageForm, IsMadeByNameAndSaysWhenNoSpeakerCanBeUpdated) {
  ProgramForms::registerForms();
  NativeView* form = FormFactory::instance().createForm(FirmwareForm::kForm);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(drawsText(form, "Firmware - no speaker chosen"));
  EXPECT_TRUE(drawsText(form, "This speaker's firmware cannot be updated from here."));
  form->release();
  // Making the form may have created the shared inspector; it must not stay for the next test.
  dropInspector();
}

// The version the speaker reports, and a change of it, reach the page.
TEST_F(FirmwarePage, ShowsTheInstalledVersionTheSpeakerReports) {
  makePage();
  // Set after the page was made, so the page has to follow the change and not just read the
  // version once.
  root->findParameter(CString("version"))->fromString(String("2.0.1"), false);
  EXPECT_EQ(page->installedVersion(), "2.0.1");
  EXPECT_TRUE(drawsText(view, "Installed version: 2.0.1"));
}

// Once the files are stored the page says what it waits for and offers
// Cancel, which puts the page back to the start.
TEST_F(FirmwarePage, WaitingForTheSpeakerSaysSoAndCancelGoesBackToTheStart) {
  int64_t now = 1000;
  // The clock holds a reference to the local now, so it must be taken away before now ends.
  // Restore is declared later and therefore destroyed earlier, even when an ASSERT leaves the
  // test.
  RunLoop::instance().setClock([&now] { return now; });
  struct Restore {
    ~Restore() { RunLoop::instance().setClock({}); }
  } restore;
  makePage();
  // Stands in for a finished transfer, so no files and no device are needed.
  block->onTransferCompleted(IAsyncOperation::kCompleted);
  // One millisecond past the delay: the clock moves from 1000 to 1001 + kStartDelayMs without any
  // real waiting, and the next round of events finds the start due.
  now += Block::kStartDelayMs + 1;
  RunLoop::instance().processPendingEvents();
  ASSERT_EQ(state(), Block::kUpdateInProgress);
  EXPECT_EQ(page->stateLines(), std::vector<std::string>{FirmwarePageView::kWaiting});
  EXPECT_TRUE(drawsText(view, FirmwarePageView::kWaiting));
  EXPECT_TRUE(drawsText(view, "Cancel"));
  press(page->firstButtonRect());
  EXPECT_EQ(state(), Block::kNone);
  // Cancel has to end the block's waiting too, not only change what the page shows.
  EXPECT_FALSE(block->isWaitingForDevice());
}
