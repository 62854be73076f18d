#pragma once

#include <cstdint>

#include "base/containers/vector.h"
#include "simulator/core/components/component.h"

namespace Core {
class AttributeHandler;
namespace Portable {
class Attributes;
class Parameter;
}  // namespace Portable
}  // namespace Core

namespace Korvalis {
namespace ZEL {

class ServerRootComponent;
class MessageAttributes;

/// A component that remote clients see and change through the device
/// protocol: it describes itself in "Synchronize", applies a client's
/// "Synchronize", and turns every change of a public parameter into a value
/// packet for every subscriber of its server root.
///
/// Its parameters report their changes to it (the owner-notification switch
/// is on for every parameter it creates). Children are owned as in
/// Core::Portable::Component.
class ServerComponent : public Core::Portable::Component {
 public:
  static constexpr Core::Portable::TypeId kTypeId = Core::Portable::typeId("SvCo");
  static constexpr int kMaxPending = 192;  ///< per list and component

  /// State of one description pass; lives on the stack for one message.
  struct SyncContext {
    /// A string table shared by list parameters; its index in
    /// sharedStrings is the number the description refers to it by.
    struct StringList {
      const char* const* table;
      int count;
    };

    Core::Vector<StringList> sharedStrings{5};
    // Refilled for every component and emptied after its description.
    Core::Portable::Parameter* lists[kMaxPending];
    int listCount = 0;
    Core::Portable::Parameter* ranges[kMaxPending];
    int rangeCount = 0;
    Core::Portable::Parameter* disabled[kMaxPending];
    int disabledCount = 0;
  };

  explicit ServerComponent(const char* name);
  ~ServerComponent() override;

  void* cast(Core::Portable::TypeId type) override;

  /// The first ancestor that is a server root, or null. Lent.
  virtual ServerRootComponent* getServerRoot();
  /// A message routed to this component; the base ignores it.
  virtual void handleMessage(MessageAttributes& message);

  /// Writes this component's description (values, strings, ranges,
  /// states, children) as events into the handler.
  void writeState(Core::AttributeHandler& handler, SyncContext& context);
  /// Writes and empties the pending lists of the context.
  void writeParamInfo(Core::AttributeHandler& handler, SyncContext& context);
  /// Applies the "values" and "children" of the "Synchronize" that client
  /// clientId sent. Each entry goes through admitsClientWrite; entries it
  /// refuses are skipped and the rest still apply.
  void applySynchronize(const Core::Portable::Attributes& message, uint32_t clientId);

  /// Sends the parameter's current value (as a change of that kind would)
  /// to one client, or to every subscriber when clientId is 0. Does
  /// nothing for private parameters or without a root.
  void sendParameter(Core::Portable::Parameter* parameter, int kind, uint32_t clientId);

  /// The one rule for a write from client clientId, for value records and
  /// a client's "Synchronize" alike: answers whether it may be applied,
  /// which is Parameter::acceptsWrite for a client write (so read-only
  /// parameters refuse it, but for the persistent ones, the graphic EQ's
  /// gains). Unknown, private and disabled parameters are ignored. Any
  /// other refused write sends the parameter's true value back to the
  /// writer alone, so that its mirror does not keep a value the device
  /// never took. parameter is lent and may be null.
  static bool admitsClientWrite(Core::Portable::Parameter* parameter, uint32_t clientId);

  /// Whether the component has at least one public parameter.
  bool hasPublicParameters() const;

  // IParamObserver
  void paramChanged(Core::Portable::Parameter* parameter, int kind) override;
};

}  // namespace ZEL
}  // namespace Korvalis
