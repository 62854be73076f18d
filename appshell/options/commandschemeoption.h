#pragma once
// The option page that chooses the key scheme: applying it lets the command
// table load the chosen scheme's command file and remembers the scheme's
// title in the user settings ("Commands"/"scheme"), where the next start
// finds it. Named "CommandSchemeOption"; shown by the form
// "Orvo/CommandSchemeOption".

#include "appshell/options/commandoption.h"

class CommandSchemeOption : public CommandOption {
  DECLARE_CLASS(CommandSchemeOption, CommandOption)
 public:
  /// The form that shows the page.
  static constexpr const char* kFormName = "Orvo/CommandSchemeOption";

  /// Selects the scheme whose title the user settings remember, if any.
  CommandSchemeOption();
  CommandSchemeOption(const CommandSchemeOption& other) = default;

  /// The scheme the command table holds (an index of the schemes).
  int32_t getCurrentScheme() const { return currentScheme_; }
  /// Makes the scheme at index the command table's: it loads the scheme's
  /// command file (its keys replace the table's; a file that does not read
  /// changes nothing there), the title goes to the user settings, and the
  /// parameter and page follow without telling the controller. Nothing for
  /// the current index or an index that is no scheme.
  void selectScheme(int32_t index);

  /// "scheme": the page is modified while the choice differs from the
  /// current scheme; the page signals "changed"; true. Other parameters:
  /// false.
  bool paramChanged(IParameter* parameter) override;
  /// Selects the chosen scheme, then as UserOption.
  bool apply() override;
  /// As UserOption, then the choice goes back to the current scheme.
  void open() override;

 private:
  int32_t currentScheme_ = 0;
};
