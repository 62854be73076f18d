#pragma once

#include "core/object/objectreference.h"
#include "params/components/commandmsg.h"
#include "params/components/icommandhandler.h"
#include "platform/gui/icommandtable.h"
#include "platform/text/unknownimplementation.h"

/// The target of a menu entry that belongs to one component: the entry's
/// command goes to that component's command handler alone, not to the
/// handlers of the command table.
///
/// Holds one reference to the handler. GUI thread only.
class CommandTarget final : public UnknownImplementation<ICommandTableHandler> {
 public:
  /// For handler (retained; null: a target that takes no command).
  explicit CommandTarget(ICommandHandler* handler) : handler_(handler) {}

  /// command as components take it: the texts copied, the invoker lent.
  static CommandMsg toMessage(const CommandDescription& command);

  /// What the handler answers for the command (a check only asks whether it
  /// would run); false without a handler.
  bool interpretCommand(const CommandDescription& command) override;

 private:
  ~CommandTarget() override = default;
  ObjectReference<ICommandHandler> handler_;
};
