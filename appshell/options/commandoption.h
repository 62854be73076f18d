#pragma once
// The base of the key command pages: the user interface language and the
// choice of a key scheme, each a parameter of the page.
//
// Parameters (the page is their controller):
//   "language" (string, tag 101): the locale manager's current language,
//     followed while the page listens to "Orvo.Locales".
//   "scheme" (menu, tag 100): the schemes, each a UrlWithTitle (a command
//     file and its title): first the built-in "resource:///commands.xml"
//     titled with the application's title, then the entries of the list
//     "resource:///commandschemes.xml" (title -> command file) whose file
//     exists. The value is the index of the chosen scheme, 0 at first.

#include "appshell/options/useroption.h"
#include "core/signals/signalsink.h"

class IMenu;
class MenuParam;
class UrlWithTitle;

class CommandOption : public UserOption {
  DECLARE_CLASS(CommandOption, UserOption)
 public:
  static constexpr int32_t kSchemeTag = 100;
  static constexpr int32_t kLanguageTag = 101;

  CommandOption() : CommandOption(String()) {}
  /// A page named name with an empty title, listening to "Orvo.Locales".
  explicit CommandOption(const String& name);
  /// The page and its parameters; the copy listens with a sink of its own.
  CommandOption(const CommandOption& other);
  ~CommandOption() override;

  /// Adds entries to the scheme menu a view shows; the base adds nothing.
  virtual void extendSchemeMenu(IMenu* menu);

  /// "InputLanguageChanged": "language" follows the locale manager;
  /// "extendMenu" from the "scheme" parameter: extendSchemeMenu with the
  /// menu of its first argument; everything else as UserOption.
  void notify(ISubject* subject, IMessage& message) override;

  /// The "scheme" parameter (lent).
  MenuParam* getSchemeParam() const;
  /// The scheme at index (lent), or null when that entry is none.
  UrlWithTitle* getScheme(int32_t index) const;
  /// The number of schemes.
  int32_t countSchemes() const;
  /// True when subject is the "scheme" parameter.
  bool isSchemeParam(ISubject* subject) const;

 private:
  void addSchemes();
  SignalSink localeSink_;
};
