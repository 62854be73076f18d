#pragma once

#include "core/text/cstring.h"
#include "params/parameters/icommandparam.h"
#include "params/parameters/parameter.h"

struct CommandMsg;

/// A button: setting it to 1 with update runs its command and sets it back
/// to 0. The command goes to the controller's command handler when the
/// controller has one (a component offers it to its children), otherwise to
/// the GUI library's command table. Owns both command texts.
class CommandParam : public Parameter, public ICommandParam {
  DECLARE_CLASS(CommandParam, Parameter)
 public:
  /// Empty name, category and command (the class factory).
  CommandParam() = default;
  /// Copies the three texts.
  CommandParam(const CString& name, const CString& category, const CString& commandName);
  /// As Parameter's copy; both command texts are copied.
  CommandParam(const CommandParam& other);

  /// ICommandParam (retained), then as Parameter.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Parameter)

  int32_t getType() const override { return ParamType::kCommand; }
  /// Runs the command, then sets the value back to 0 without update.
  void performUpdate() override;

  // ICommandParam
  const CString& getCategory() const override { return category_; }
  const CString& getCommandName() const override { return commandName_; }
  void setCommand(const CString& category, const CString& commandName) override;
  bool updateEnabled() override;

  /// Checks (checkOnly) or executes the command: the controller's command
  /// handler answers when there is one; otherwise the command table (a check
  /// answers its verdict, an execution true).
  bool runCommand(bool checkOnly);

 private:
  MutableCString category_;
  MutableCString commandName_;
};
