/*
 * Exercises the process-wide RuntimeEnvironment: its application identity, its entries in the
 * object table, start-up and shutdown of its children, and the routing of commands; a last test
 * runs an alert. The tests share one root instance, so the fixture registers the libraries before
 * a test and takes names, children and publication off the root afterwards. Recorder children
 * write the calls that reach them into a vector owned by the test, and the assertions read order
 * and count from it.
 */
#include "params/components/runtimeenvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object/classregistry.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "params/components/commandmsg.h"
#include "platform/gui/alert.h"
#include "platform/gui/commandtable.h"
#include "platform/gui/ialert.h"
#include "platform/system/systemlibrary.h"
#include "testlibraries.h"

namespace {

std::u16string text(const String& v) { return std::u16string(v.data(), static_cast<size_t>(v.length())); }

// A child that records the life calls and can refuse to start.
class Recorder : public Component {
 public:
  Recorder(const char16_t* name, std::vector<std::string>& log, tresult answer = kResultOk)
      : Component(String(name), String()), log_(log), answer_(answer) {}
  // Logs before it answers, so a child that refuses to start still leaves an "init" entry. On
  // refusal the base class is never initialized.
  tresult initialize(IUnknown* context) override {
    log_.push_back("init " + std::string(context ? "with" : "without") + " context");
    return answer_ == kResultOk ? Component::initialize(context) : answer_;
  }
  tresult terminate() override {
    log_.push_back("term");
    return Component::terminate();
  }
  // interpretCommand() below ignores the category, so this check alone separates
  // "Application/about" from "Speaker/about".
  bool checkCommandCategory(const CString& category) const override { return category == "Application"; }
  // A check-only query is answered with true but not logged, so an "about" entry means the command
  // was really executed.
  bool interpretCommand(const CommandMsg& command) override {
    if (!(command.name == "about")) return false;
    if (!command.checkOnly) log_.push_back("about");
    return true;
  }

 private:
  // The vector is a local of the test body and is gone by the time TearDown() removes leftover
  // children, so destruction of a Recorder must not write to it.
  std::vector<std::string>& log_;
  tresult answer_;
};

class DestroyedCounter : public Object {
 public:
  void notify(ISubject*, IMessage& message) override {
    if (message.getID() == Signals::kDestroyed) ++count;
  }
  int count = 0;
};

class RuntimeRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    registerTestLibraries();
    RuntimeEnvironment::registerRuntime();
  }
  // The root outlives each test, so whatever a test sets here would show up in the next one.
  // Unpublishing comes first, while the application id it was published under is still set.
  void TearDown() override {
    RuntimeEnvironment& root = RuntimeEnvironment::instance();
    root.unpublish();
    root.removeAllChildren();
    root.setApplicationID(CString());
    root.setTitle(String());
    root.setCompany(String());
    root.setVersion(String());
  }
};

}  // namespace

TEST_F(RuntimeRoot, IdentityAnswersHostAppInfo) {
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  EXPECT_EQ(&root, &RuntimeEnvironment::instance());
  EXPECT_EQ(text(root.getName()), u"root");
  EXPECT_STREQ(root.getClassInfo()->getName(), "RuntimeEnvironment");
  // The class has a name and class info, but the registry must not create a second root from that
  // name.
  EXPECT_EQ(ClassRegistry::instance().createObject("RuntimeEnvironment"), nullptr);

  HostAppInfo info;
  root.getHostAppInfo(info);
  EXPECT_EQ(text(info.title), u"root");  // empty title: the name
  EXPECT_TRUE(info.applicationID.isEmpty());

  root.setApplicationID("speakerapp");
  root.setTitle(String(u"Dovrin Control"));
  root.setCompany(String(u"Korvalis"));
  root.setVersion(String(u"1.4.2"));
  root.getHostAppInfo(info);
  EXPECT_EQ(text(info.applicationID), u"speakerapp");
  EXPECT_EQ(text(info.title), u"Dovrin Control");
  EXPECT_EQ(text(info.company), u"Korvalis");
  EXPECT_EQ(text(info.version), u"1.4.2");

  auto provider = queryReference<IHostAppInfoProvider>(root.asUnknown());
  ASSERT_NE(provider, nullptr);
  provider.reset();

  EXPECT_FALSE(root.isQuitInProgress());
  EXPECT_FALSE(root.isRestartRequested());
  root.setRestartRequested(true);
  EXPECT_TRUE(root.isRestartRequested());
  // TearDown() does not touch this flag, so it is put back here.
  root.setRestartRequested(false);
}

TEST_F(RuntimeRoot, HostAppInfoReachedThroughBothNames) {
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  HostAppInfo info;
  // The title is filled in beforehand to show that a failed lookup leaves the caller's struct
  // untouched.
  info.title = String(u"before");
  EXPECT_FALSE(getHostAppInfo(info));
  EXPECT_EQ(text(info.title), u"before");
  EXPECT_FALSE(root.publish());  // no application id yet

  root.setApplicationID("speakerapp");
  root.setTitle(String(u"Dovrin Control"));
  ASSERT_TRUE(root.publish());
  EXPECT_NE(GetObjectTable()->getObjectByName("speakerapp"), nullptr);
  // Publishing enters one object under two names: the fixed "hostapp" and the application id.
  EXPECT_EQ(GetObjectTable()->getObjectByName("hostapp"), GetObjectTable()->getObjectByName("speakerapp"));
  EXPECT_TRUE(getHostAppInfo(info));
  EXPECT_EQ(text(info.applicationID), u"speakerapp");
  EXPECT_EQ(text(info.title), u"Dovrin Control");

  // An application that registers only under its own id is found too.
  root.unpublish();
  EXPECT_EQ(GetObjectTable()->getObjectByName("hostapp"), nullptr);
  GetObjectTable()->registerObject("speakerapp", static_cast<IObject*>(&root));
  // A fresh struct keeps the results of the earlier lookup from satisfying the next checks.
  info = HostAppInfo();
  EXPECT_TRUE(getHostAppInfo(info));
  EXPECT_EQ(text(info.applicationID), u"speakerapp");
  GetObjectTable()->unregisterObject("speakerapp");

  // An object without the interface under "hostapp": false, nothing changes.
  Object plain;
  GetObjectTable()->registerObject("hostapp", plain.asUnknown());
  info = HostAppInfo();
  EXPECT_FALSE(getHostAppInfo(info));
  EXPECT_TRUE(info.applicationID.isEmpty());
  // The table entry refers to a local object, so it has to go before that object does.
  GetObjectTable()->unregisterObject("hostapp");
}

TEST_F(RuntimeRoot, KernelFunctionsRunTheTree) {
  std::vector<std::string> pending = ClassRegistry::instance().pendingInitializers();
  EXPECT_NE(std::find(pending.begin(), pending.end(), "Runtime"), pending.end());

  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  std::vector<std::string> log;
  ASSERT_TRUE(root.addChild(new Recorder(u"Application", log)));
  ASSERT_TRUE(root.addChild(new Recorder(u"Inspector", log)));
  DestroyedCounter observer;
  root.addObserver(observer.asObserver());

  ASSERT_TRUE(RuntimeEnvironment::initializeRuntime());
  EXPECT_EQ(log, (std::vector<std::string>{"init with context", "init with context"}));
  // The root's context is the root itself. The inner cast selects the IUnknown that belongs to its
  // IComponent base, which is the pointer compared here.
  EXPECT_EQ(root.getContext(), static_cast<IUnknown*>(static_cast<IComponent*>(&root)));
  EXPECT_TRUE(root.canTerminate());

  RuntimeEnvironment::terminateRuntime();
  // Two "init" entries plus two "term" entries. Termination also empties the child list and clears
  // the context, yet the root object stays usable for the second start below.
  EXPECT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2], "term");
  EXPECT_EQ(observer.count, 1);
  EXPECT_EQ(root.countChildren(), 0);
  EXPECT_EQ(root.getContext(), nullptr);
  // The observer is a local too and must be detached before it goes out of scope.
  root.removeObserver(observer.asObserver());

  // A child that fails stops the start-up.
  std::vector<std::string> failing;
  (void)root.addChild(new Recorder(u"Good", failing));
  (void)root.addChild(new Recorder(u"Bad", failing, kResultFalse));
  EXPECT_FALSE(RuntimeEnvironment::initializeRuntime());
  // Both children are asked to start, the second refuses, and just one "term" follows: a start-up
  // that fails part way is rolled back, without a terminate call for every child that was asked.
  EXPECT_EQ(failing, (std::vector<std::string>{"init with context", "init with context", "term"}));
}

TEST_F(RuntimeRoot, CommandsFromTheTableGoDownTheTree) {
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  std::vector<std::string> log;
  (void)root.addChild(new Recorder(u"Application", log));
  CommandTable table;
  // A local table is used, so nothing is left behind in the shared CommandTable instance.
  ASSERT_TRUE(table.addHandler(static_cast<ICommandTableHandler*>(&root)));
  CommandDescription about;
  about.category = "Application";
  about.name = "about";
  EXPECT_TRUE(table.runCommand(about, ICommandTable::kCheck));
  EXPECT_TRUE(log.empty());
  table.runCommand(about, ICommandTable::kExecute);
  EXPECT_EQ(log, std::vector<std::string>{"about"});
  CommandDescription other;
  other.category = "Speaker";
  other.name = "about";
  // The name matches but the category does not, so no child takes the command and the table
  // reports false.
  EXPECT_FALSE(table.runCommand(other, ICommandTable::kCheck));
  table.removeHandler(static_cast<ICommandTableHandler*>(&root));
}

TEST_F(RuntimeRoot, AlertsComeFromThePlugInManager) {
  ObjectReference<IAlert> alert = createAlert();
  ASSERT_NE(alert, nullptr);
  alert->setMessage(u"Failed to load Application Theme!", AlertKind::kError);
  // The answer is queued before run(), which then returns it without waiting for a user.
  Alert::pushAnswer(0);
  EXPECT_EQ(alert->run(), 0);
  EXPECT_EQ(Alert::lastText(), u"Failed to load Application Theme!");
}
