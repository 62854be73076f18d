#include "program/displaystartup.h"

#include <memory>
#include <string>

#include "appshell/application/application.h"
#include "core/object/classregistry.h"
#include "core/object/objectreference.h"
#include "platform/gui/gtk/gtkdisplay.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/menus/imenu.h"
#include "platform/gui/services/formwindows.h"
#include "platform/system/kernel/console.h"
#include "program/applicationstatewatch.h"
#include "program/forms/programforms.h"

namespace {

// Told to the application while the display is up.
std::unique_ptr<ApplicationStateWatch> gState;

}  // namespace

bool DisplayStartup::begin() {
  ProgramForms::registerForms();
  GtkDisplay& display = GtkDisplay::instance();
  if (!display.start()) return false;
  display.getFormPresenter()->setMainForm(ProgramForms::kMainWindow, [] {
    if (Application* application = Application::getCurrent()) (void)application->quit();
  });
  // The window opens in the loop's first pass after the program's start:
  // never in a run that ends before it (another instance holds the lock),
  // even when an alert of the start turns the loop in between.
  ClassRegistry::instance().addInitializer(&DisplayStartup::postMainWindow, kOpenOrder, "MainWindow");
  gState = std::make_unique<ApplicationStateWatch>();
  gState->start();
  return true;
}

bool DisplayStartup::postMainWindow() {
  RunLoop::instance().postInput([] {
    // The application's menus (its menu description) above the main window's views.
    if (Application* application = Application::getCurrent())
      if (const auto bar = adoptReference(application->createMenuBar()))
        GtkDisplay::instance().getFormPresenter()->setMenuBar(ProgramForms::kMainWindow, bar.get());
    FormWindows::instance().openWindow(ProgramForms::kMainWindow);
    const std::string line = "Showing the main window on display " + GtkDisplay::instance().getDisplayName();
    Console::instance().writeLine(line);
  });
  return true;
}

void DisplayStartup::closeWindows() {
  // Windows that close at the end are no user leaving.
  if (gState) gState->stop();
  if (GtkDisplay::instance().isStarted()) FormWindows::instance().closeAll();
}

void DisplayStartup::end() {
  gState.reset();
  GtkDisplay::instance().stop();
}
