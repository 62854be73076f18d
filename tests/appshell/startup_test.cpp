// The start-up and clean-up around the run loop, in this process.

#include <gtest/gtest.h>

#include <algorithm>

#include "appshell/application/application.h"
#include "appshell/startup/mainmodule.h"
#include "appshell/startup/programentry.h"
#include "core/object/classregistry.h"
#include "platform/gui/loop/igui.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/services/answerscript.h"
#include "platform/system/files/instancelock.h"
#include "platform/system/kernel/logger.h"

namespace {
int gTerminated = 0;
void countTermination() { ++gTerminated; }
}  // namespace

TEST(ProgramEntry, TheCleanUpRunsOnceWhenTheGuiStopsTheModuleAfterTheEntry) {
  AnswerScript::instance().clear();
  Logger::instance().clearRecent();
  ASSERT_TRUE(ProgramEntry::appStartup());
  Application* app = Application::getCurrent();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->getTitle(), String("Dovrin Control"));
  ASSERT_NE(MainModule::instance().getLock(), nullptr);
  EXPECT_TRUE(MainModule::instance().getLock()->isHeld());
  IModule* module = static_cast<IModule*>(&MainModule::instance());
  EXPECT_EQ(module->getApplication(), static_cast<IApplication*>(app));

  // The GUI library starts the module from inside its loop.
  RunLoop::instance().postInput([] { GetGUI()->quit(0); });
  EXPECT_EQ(GetGUI()->runLoop(), 0);
  ASSERT_FALSE(Logger::instance().recentEvents().empty());
  EXPECT_EQ(Logger::instance().recentEvents().back().message, u"Welcome to Dovrin Control!");
  ClassRegistry::instance().addTerminator(&countTermination, 10);

  // After the loop the entry cleans up; the GUI's shutdown stops the module,
  // which asks for the same clean-up again.
  ProgramEntry::appShutdown();
  EXPECT_EQ(Application::getCurrent(), nullptr);  // the runtime root let it go
  GetGUI()->shutdown();
  ProgramEntry::appShutdown();
  EXPECT_EQ(gTerminated, 1);
  const std::vector<std::string>& asked = AnswerScript::instance().asked();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "flushClipboard"), 1);  // the settings saved once
  EXPECT_EQ(MainModule::instance().getLock(), nullptr);
  EXPECT_EQ(module->getApplication(), nullptr);
  RunLoop::instance().reset();
}
