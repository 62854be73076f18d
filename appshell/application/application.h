#pragma once
// The application object: one per process, a child of the runtime root
// through which the GUI library reaches the program.
//
// It holds the identity (id, title, company, version; kept by the runtime
// root), defines the variables "APPNAME", "APPCOMPANY", "APPVERSION" and
// "COPYYEAR" of the string table, loads the command table, answers the
// application commands (quit, about, options, keyboard shortcuts, help,
// website, settings folder), runs the quit and restart protocol, listens on
// the channel "Orvo.Application" ("RequestRestart", "RequestQuit"), builds
// the menu bar and scans the plug-in folder. The product's application
// derives from it and replaces the hooks.
//
// Life: constructor (the object becomes the current application and a child
// of the runtime root, which holds it from then on) -> initialize() once by
// the start-up -> startup() when the runtime root initialises -> commands,
// signals and views while the run loop turns -> quit() ends the loop ->
// shutdown() when the runtime root terminates, after the loop -> destructor
// when the root releases its children. GUI thread only.

#include <string>
#include <vector>

#include "appshell/commands/commandrow.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "params/components/component.h"
#include "platform/gui/loop/iapplication.h"
#include "platform/gui/menus/imenu.h"

class ApplicationSpecifics;
class Attributes;
class DebugMenuComponent;
class ISettingsObserver;
class StringTable;
class Url;

class Application : public Component, public IApplication, public IMenuExtension {
  DECLARE_CLASS(Application, Component)
 public:
  /// Empty id, company, title and version (the class factory).
  Application();
  /// See the construction steps in application.cpp. The new object is held
  /// by the runtime root (the creator's reference goes to it); the pointer
  /// is lent.
  Application(const CString& id, const String& company, const String& title, const String& version);
  /// A copy of the component and the fields; it registers nothing and does
  /// not become the current application.
  Application(const Application& other);
  /// Leaves the channel, stops being the current application, leaves the
  /// command table and the object table, releases the theme and the string
  /// table.
  ~Application() override;

  /// The current application (lent), or null.
  static Application* getCurrent();

  /// IApplication, IMenuExtension (each retained), then as Component.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return Component::retain(); }
  int32_t release() override { return Component::release(); }

  // --- hooks of the product's application ---
  /// Once, before the run loop: reads the user settings (named after the
  /// title) and restores the window state, creates the string table with
  /// the variables (once) and loads "resource:///commands.xml" into the
  /// command table. False when the command table could not be loaded.
  virtual bool initialize();
  /// Logs "Welcome to %(1)!" with the title, announces the static commands
  /// to the command table and puts the key command page
  /// ("CommandEditorOption", which loads the user's key file) into the
  /// Options dialog's default list when it has none. True.
  virtual bool startup();
  /// Run by quit() once every component agreed. Nothing in the base.
  virtual void prepareQuit();
  /// Saves the user settings and flushes the clipboard. True; false when
  /// the settings could not be written: then "Save file "%(1)" failed"
  /// (the file's path) is logged and the runtime root marks the save failed,
  /// so the program ends with exit code 1.
  virtual bool shutdown();
  /// Opens the about box unless flag is set or one is open, as a dialog of
  /// style kAboutStyle: it only tells, so its one button is OK.
  virtual void showAbout(bool flag);
  static constexpr int64_t kAboutStyle = 0x42;
  /// The view the about box shows, made by createView.
  static constexpr const char* kAboutView = "AboutApplication";
  /// "RequestRestart": asks "Do you want to restart $APPNAME now?" (after
  /// the first argument's text and an empty line, when given; a nonzero
  /// second argument skips the question); on the first answer, and when the
  /// desktop is ready, sets the restart flag and quits.
  virtual void requestRestart(IMessage& message);
  /// "RequestQuit": quits when the desktop is ready; a result receiver in
  /// the first argument gets 0 at once, then 1 or 0 (quit's answer).
  virtual void requestQuit(IMessage& message);
  /// "APPNAME" (the root's title, else its name), "APPCOMPANY",
  /// "APPVERSION" (major.minor of the version) and "COPYYEAR" ("2020").
  virtual void setVariables(Attributes& list);

  // --- command handlers (with the check-only flag they only answer) ---
  virtual bool onQuitCommand(const CommandMsg& command);
  virtual bool onAbout(const CommandMsg& command);
  /// Options: available while the Options dialog has a page to show.
  virtual bool onOptions(const CommandMsg& command);
  virtual bool onKeyboardShortcuts(const CommandMsg& command);
  virtual bool onOpenSettingsFolder(const CommandMsg& command);
  virtual bool onShowKeyboardShortcuts(const CommandMsg& command);
  virtual bool onWebsite(const CommandMsg& command);
  virtual bool onHelp(const CommandMsg& command);

  // --- IComponent ---
  /// startup(); false gives 1 and the children are not initialised;
  /// otherwise Component::initialize.
  tresult initialize(IUnknown* context) override;
  /// Component::terminate, then shutdown() (once per start); 0 when it
  /// answered true, else 1.
  tresult terminate() override;

  // --- ICommandHandler ---
  /// "File", "Help" and "Application" (exactly so) always; any other
  /// category as Component::checkCommandCategory.
  bool checkCommandCategory(const CString& category) const override;
  /// The rows of kCommands, then Component::interpretCommand.
  bool interpretCommand(const CommandMsg& command) override;
  using Component::interpretCommand;

  // --- IViewFactory ---
  /// A new view (its native view, count 1 for the caller) of the form the
  /// program entered under name with the form factory; null when none is.
  IUnknown* createView(const CString& name, const Variant& data, const Rect& bounds) override;

  // --- IObject ---
  /// "Configuration": the configuration registry (not owned by the value);
  /// other names as Component.
  bool getProperty(Variant& value, const CString& name) override;

  // --- IApplication ---
  const char* getApplicationID() const override;
  std::u16string getApplicationTitle() const override;
  IUnknown* getApplicationTheme() const override;
  /// The GUI library's menu bar with "resource:///menubar.xml" (and, in
  /// builds without NDEBUG, the Debug menu of "resource:///debugmenu.xml"),
  /// this object as menu extension, the string table; null when it cannot
  /// be made.
  IMenuBar* createMenuBar() override;
  /// The arguments are not used.
  void processCommandLine(const std::vector<std::u16string>& arguments) override;
  /// Signals "UIInitialized" at once on "Orvo.Application".
  void uiInitialized() override;
  /// Unless the GUI library already quits: asks every component whether it
  /// may terminate; a refusal clears the quit and restart flags and answers
  /// false. Otherwise prepareQuit() and the loop ends (the shutdown hook
  /// runs after the loop, through the runtime root's termination). True.
  bool quit() override;

  // --- IMenuExtension: nothing in the base ---
  void extendMenu(IMenu* menu, const char* placeholder) override;

  /// Scans the plug-in folder for native plug-ins. Native code is loaded
  /// only from the program's own plug-in folder ('Plug', "Plugins" beside
  /// the program): a folder that names another place is not used (a
  /// warning), that folder is scanned instead. Logs "Scanning Plug-Ins...".
  /// A missing plug-in folder shows "Plug-In folder not found at:\n" and
  /// the place (kind 2) and answers false; an empty one is the usual case:
  /// false, without an alert. True when plug-ins were loaded.
  bool scanPlugIns(const Url& folder);

  /// The title, or the name when it is empty.
  String getTitleOrName() const;
  bool isSingleInstance() const { return singleInstance_; }
  const String& getWebsite() const { return website_; }
  ApplicationSpecifics* getSpecifics() const { return specifics_; }
  DebugMenuComponent* getDebugMenu() const { return debugMenu_; }
  /// The string table (lent), null before initialize().
  StringTable* getStringTable() const { return stringTable_; }

  /// The application's command rows: "File"/"Quit"; "Help"/"About",
  /// "Contents" (flags 1), "Context Help" (flags 1), "Keyboard Shortcuts",
  /// "Website", "Open Settings Folder"; "Application"/"Options",
  /// "Keyboard Shortcuts".
  static const CommandRow<Application> kCommands[];
  /// Announces the rows to the static command list (from the shell's
  /// registration function).
  static void registerCommands();

  static constexpr const char* kChannel = "Orvo.Application";

 private:
  bool singleInstance_ = true;
  String website_;
  ApplicationSpecifics* specifics_ = nullptr;      // lent: held by the tree
  DebugMenuComponent* debugMenu_ = nullptr;        // lent: held by the tree
  StringTable* stringTable_ = nullptr;             // one reference
  ISettingsObserver* windowStateSaver_ = nullptr;  // held by the user settings while this application lives
  ISubject* channel_ = nullptr;                    // the atom of kChannel, held for the process by the atom table
  bool aboutOpen_ = false;
  bool shutdownDone_ = true;
  bool initialized_ = false;
  bool autoSaveBefore_ = false;  // the user settings' auto-save as this application found it
};
