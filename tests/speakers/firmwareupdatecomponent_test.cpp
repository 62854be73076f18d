// The firmware update's states on a clock of the test's own: the buttons,
// the package check before anything goes out, the end of the upload, the
// timed start on the device and the device's answers.

#include "speakers/firmware/firmwareupdatecomponent.h"

#include <string>
#include <vector>

#include "core/signals/message.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/loop/runloop.h"
#include "remote/builder/componentbuilder.h"
#include "speakers/firmware/dfuinspector.h"
#include "speakers/firmware/dfupackagelistmodel.h"
#include "speakers/firmware/firmwarepackagecheck.h"
#include "tests/speakers/firmwaretesting.h"

namespace {

/// A device root that records what reaches the device: "name=value".
class RecordingRoot : public RemoteComponent {
 public:
  IParameterController* getRemoteRoot() const override {
    return const_cast<RecordingRoot*>(this)->asParameterController();
  }
  bool paramChanged(IParameter* p) override {
    Variant v;
    p->getValue(v);
    const std::string value = p->getType() == ParamType::kString ? toUtf8(v.asString()) : std::to_string(v.asInt());
    sent.push_back(std::string(p->getName().str()) + "=" + value);
    return true;
  }
  int count(const std::string& entry) const {
    int n = 0;
    for (const std::string& s : sent) n += s == entry;
    return n;
  }
  std::vector<std::string> sent;
};

class FirmwareStates : public FirmwareTest {
 protected:
  void SetUp() override {
    FirmwareTest::SetUp();
    if (withInspector) startInspector();
    RunLoop::instance().setClock([this] { return now; });
    ASSERT_TRUE(FirmwareUpdateComponent::addFactory());
    root = makeObject<RecordingRoot>();
    ASSERT_TRUE(ComponentBuilder::buildFromTemplate(root.get(), "DovrinK7Speaker", &RemoteComponent::kClassInfo));
    ASSERT_EQ(root->initialize(nullptr), kResultOk);
    auto* child = root->findChildComponent(String("firmwareupdate"));
    ASSERT_TRUE(child && child->canCast(&FirmwareUpdateComponent::kClassInfo));
    update = static_cast<FirmwareUpdateComponent*>(child);
  }
  void TearDown() override {
    (void)root->terminate();
    root.reset();
    RunLoop::instance().setClock({});
    FirmwareTest::TearDown();
  }
  IParameter* p(int32_t tag) const { return update->getParams().findParameterByTag(tag); }
  int state() const {
    Variant v;
    return p(FirmwareUpdateComponent::kUpdateState)->getValue(v).asInt();
  }
  std::string title() const {
    Variant v;
    return toUtf8(p(FirmwareUpdateComponent::kTitle)->getValue(v).asString());
  }
  /// A button of the form: the local parameter set to 1 with update.
  void press(int32_t tag) { p(tag)->setValue(Variant(int32_t(1)), true); }
  /// A value the device reports (no update back to it).
  void fromDevice(int32_t tag, const Variant& value) { p(tag)->setValue(value, false); }
  /// Turns the run loop at the test's time until done (or 200 passes).
  void passes(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) RunLoop::instance().processPendingEvents();
  }

  bool withInspector = true;
  int64_t now = 1000;
  ObjectReference<RecordingRoot> root;
  FirmwareUpdateComponent* update = nullptr;
};

/// A speaker's firmware block in a process whose start made no inspector.
class FirmwareWithoutInspector : public FirmwareStates {
 protected:
  void SetUp() override {
    withInspector = false;
    FirmwareStates::SetUp();
  }
};

}  // namespace

TEST_F(FirmwareStates, ButtonsAndARefusedPackage) {
  EXPECT_EQ(std::string(p(FirmwareUpdateComponent::kDoUpdate)->getName().str()), "do_update");
  EXPECT_EQ(std::string(p(FirmwareUpdateComponent::kUpdateState)->getName().str()), "updatestate");

  press(FirmwareUpdateComponent::kCheckUpdate);
  EXPECT_EQ(state(), 1);
  EXPECT_EQ(root->count("updatestate=1"), 0);  // the confirmation page is the client's own

  fromDevice(FirmwareUpdateComponent::kTitle, Variant(String("old")));
  fromDevice(FirmwareUpdateComponent::kMessage1, Variant(String("old 1")));
  press(FirmwareUpdateComponent::kReset);  // "Back"
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(title(), "");
  EXPECT_EQ(root->count("updatestate=0"), 1);  // the 0 goes to the device

  // "OK" with nothing selected.
  press(FirmwareUpdateComponent::kExecute);
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(title(), "DFU package is incomplete!");
  EXPECT_FALSE(update->isBusy());

  // A package with the image but without the script is refused whole.
  writePackage("no-script", "image", checksumOf("image"), FirmwareTest::kNoFile);
  ASSERT_TRUE(selectPackage("no-script"));
  Variant selected;
  EXPECT_TRUE(update->getProperty(selected, CString(FirmwareUpdateComponent::kHasSelection)) && selected.asBool());
  press(FirmwareUpdateComponent::kReset);  // a second press of a button acts as the first
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(title(), "");
  press(FirmwareUpdateComponent::kExecute);
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(title(), "DFU package is incomplete!");
  EXPECT_EQ(update->getBatch(), nullptr);  // nothing was queued
}

// The block makes no inspector of its own: without one it offers no package
// and an update ends incomplete.
TEST_F(FirmwareWithoutInspector, OffersNoPackageAndMakesNoInspector) {
  writePackage("whole", "image", checksumOf("image"));
  press(FirmwareUpdateComponent::kRefresh);
  for (const char* name : {FirmwareUpdateComponent::kHasSelection, "hasListItems"}) {
    Variant value;
    EXPECT_TRUE(update->getProperty(value, CString(name)) && !value.asBool()) << name;
  }
  press(FirmwareUpdateComponent::kExecute);
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(title(), "DFU package is incomplete!");
  EXPECT_EQ(update->getBatch(), nullptr);
  Url url;
  EXPECT_FALSE(findPackageFile(url, String("upgrade.bin")));
  EXPECT_EQ(DFUInspector::peekInstance(), nullptr);
}

TEST_F(FirmwareStates, TheDeviceStartsHalfASecondAfterTheUploadAndOnlyOnce) {
  update->onTransferCompleted(IAsyncOperation::kFailed);
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(title(), "Firmware update file transfer failure!");
  update->onTransferCompleted(IAsyncOperation::kCancelled);
  EXPECT_EQ(state(), 0);

  fromDevice(FirmwareUpdateComponent::kUpdateState, Variant(int32_t(2)));
  update->onTransferCompleted(IAsyncOperation::kCompleted);
  EXPECT_TRUE(update->isBusy());
  now += 499;
  RunLoop::instance().processPendingEvents();  // the loop turns meanwhile
  EXPECT_EQ(root->count("do_update=1"), 0);
  EXPECT_EQ(state(), 2);
  now += 2;
  RunLoop::instance().processPendingEvents();
  EXPECT_EQ(root->count("do_update=1"), 1);
  EXPECT_EQ(state(), 3);
  now += 5000;
  RunLoop::instance().processPendingEvents();
  EXPECT_EQ(root->count("do_update=1"), 1);
  EXPECT_FALSE(update->isBusy());
}

TEST_F(FirmwareStates, TheDevicesAnswersEndTheUpdateUnlessItAskedForAPowerCycle) {
  fromDevice(FirmwareUpdateComponent::kUpdateState, Variant(int32_t(3)));
  fromDevice(FirmwareUpdateComponent::kDoUpdate, Variant(int32_t(1)));
  fromDevice(FirmwareUpdateComponent::kDoUpdate, Variant(int32_t(0)));
  EXPECT_EQ(state(), 4);

  fromDevice(FirmwareUpdateComponent::kUpdateState, Variant(int32_t(3)));
  fromDevice(FirmwareUpdateComponent::kMessage2, Variant(String("Update done. Please POWER CYCLE the speaker.")));
  EXPECT_TRUE(update->isPowerCycleSeen());
  fromDevice(FirmwareUpdateComponent::kDoUpdate, Variant(int32_t(1)));
  fromDevice(FirmwareUpdateComponent::kDoUpdate, Variant(int32_t(0)));
  EXPECT_EQ(state(), 3);

  // The next update starts without the last one's power cycle.
  press(FirmwareUpdateComponent::kExecute);
  EXPECT_FALSE(update->isPowerCycleSeen());
}

// A started device has kInstallWaitMs from its last report: silent that
// long, the update is given up with a message; Cancel tells the device and
// goes back to the start whenever it is pressed; a device that asks for a
// power cycle is done and no longer timed.
TEST_F(FirmwareStates, AStartedDeviceIsGivenUpAfterTheBoundUnlessItReportsAndCancelEndsTheWait) {
  auto start = [&] {
    update->onTransferCompleted(IAsyncOperation::kCompleted);
    now += FirmwareUpdateComponent::kStartDelayMs + 1;
    RunLoop::instance().processPendingEvents();
  };
  auto after = [&](int64_t ms) {
    now += ms;
    RunLoop::instance().processPendingEvents();
  };
  start();
  ASSERT_EQ(state(), 3);
  EXPECT_TRUE(update->isWaitingForDevice());
  after(FirmwareUpdateComponent::kInstallWaitMs - 1);
  fromDevice(FirmwareUpdateComponent::kProgress, Variant(0.25));
  after(FirmwareUpdateComponent::kInstallWaitMs - 1);
  EXPECT_EQ(state(), 3) << "a report restarts the wait";
  after(2);
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(title(), FirmwareUpdateComponent::kGaveUp);
  EXPECT_FALSE(update->isWaitingForDevice());
  press(FirmwareUpdateComponent::kReset);  // "OK"
  EXPECT_EQ(state(), 0);

  start();
  ASSERT_EQ(state(), 3);
  press(FirmwareUpdateComponent::kCancel);
  EXPECT_EQ(root->count("cancel=1"), 1);
  EXPECT_EQ(state(), 0);
  EXPECT_FALSE(update->isWaitingForDevice());
  after(2 * FirmwareUpdateComponent::kInstallWaitMs);
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(title(), "");

  // Cancelled in the half second before the start: the device is never started.
  update->onTransferCompleted(IAsyncOperation::kCompleted);
  ASSERT_TRUE(update->isBusy());
  press(FirmwareUpdateComponent::kCancel);
  EXPECT_EQ(root->count("cancel=1"), 2);
  EXPECT_FALSE(update->isBusy());
  after(FirmwareUpdateComponent::kStartDelayMs + 1);
  EXPECT_EQ(state(), 0);

  start();
  fromDevice(FirmwareUpdateComponent::kMessage1, Variant(String("Please power cycle the speaker.")));
  EXPECT_FALSE(update->isWaitingForDevice());
  after(2 * FirmwareUpdateComponent::kInstallWaitMs);
  EXPECT_EQ(state(), 3);
}

TEST_F(FirmwareStates, ASecondExecuteWhileOneRunsIsRefused) {
  const std::string image(20 * 1024 * 1024, 'i');  // checked over several passes
  writePackage("big", image, checksumOf(image));
  ASSERT_TRUE(selectPackage("big"));
  press(FirmwareUpdateComponent::kExecute);
  ASSERT_TRUE(update->isBusy());
  EXPECT_EQ(state(), 2);
  fromDevice(FirmwareUpdateComponent::kMessage1, Variant(String("power cycle")));

  press(FirmwareUpdateComponent::kExecute);
  EXPECT_TRUE(update->isPowerCycleSeen());  // an accepted execute would have cleared it
  EXPECT_EQ(state(), 2);

  // The check passes; without a speaker's root above it nothing can go out.
  passes([&] { return !update->isBusy(); });
  EXPECT_EQ(state(), 4);
  EXPECT_EQ(title(), "Firmware update file transfer failure!");
}
