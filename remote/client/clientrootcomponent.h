#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "core/object/objectreference.h"
#include "platform/gui/loop/iidletask.h"
#include "remote/client/clientimplementation.h"
#include "remote/client/parampathcache.h"
#include "remote/components/remotecomponent.h"

class IPopupMenuService;
class MessageAttributes;
class AttributeQueue;
namespace Korvalis::ZEL {
struct MeterPacket;
}

/// The root of one device's mirrored component tree and the client end of
/// that device's link. It subscribes to the device, applies the device's
/// "Synchronize" and "SynchronizePart" messages and value records to the
/// tree, sends the user's changes as value records, holds back device
/// values right after a user edit (and applies the last one once the hold
/// ends), sends keep-alives from its idle processing and handles the
/// device's menus. A number sent while the device's state for the
/// subscription is still on its way is held the same way: that state is
/// older than the value, whose answer follows it.
///
/// Its idle processing runs from the GUI run loop's idle list only when
/// something is due: while subscribed the root is in the list and wakes for
/// the next keep-alive, a held-back device value wakes it when its hold
/// ends, and a component below that asked for idle processing
/// (UniversalComponent::requestIdle) wakes it when it asked to be. Nothing
/// walks the tree on every pass. Calling onIdle directly does the same
/// work.
///
/// Device values are set without update, and while they are applied the
/// root is synchronizing: paramChanged sends nothing then, so a value from
/// the device is never sent back, even when a component reacts to it by
/// changing another parameter with update.
///
/// Owns its tree (as Component), its link handler and the deferred values
/// (one reference to each parameter in them). The network managers and the
/// popup menu service are lent. Everything runs on the GUI thread; records
/// arrive from inside the network manager's pump.
class ClientRootComponent : public RemoteComponent {
  DECLARE_CLASS(ClientRootComponent, RemoteComponent)
 public:
  /// Ticks the device value of a parameter is held back after its edit
  /// ended (unless the device forces it).
  static constexpr int64_t kEditHoldMs = RecentEdits::kHoldMs;
  /// Most values (attributes and list elements at every depth) and longest
  /// text (characters, also of names) of a device's menu description; a
  /// larger one is refused with a warning and no menu opens.
  static constexpr int32_t kMaxMenuValues = 4096;
  static constexpr int32_t kMaxMenuText = 256;
  /// Ticks between two keep-alives.
  static constexpr int64_t kKeepAliveMs = 1500;

  /// Empty name, on the process-wide network managers (the class factory).
  ClientRootComponent() : ClientRootComponent(String()) {}
  /// name, on the process-wide network managers.
  explicit ClientRootComponent(const String& name);
  /// name, on the given managers (lent; they must outlive the root). The
  /// link handler registers at once; the host application's title and
  /// identifier become the client's name and internal name.
  ClientRootComponent(const String& name, Korvalis::ZEL::INetworkManager* network,
                      Korvalis::ZEL::IFileTransferManager* files);
  /// A copy of the tree and both options. The copy starts unlinked: a link
  /// handler of its own on the same managers, not subscribed, no recent
  /// edits; the deferred values are copied for the copy's own parameters
  /// (by path).
  ClientRootComponent(const ClientRootComponent& other);
  ~ClientRootComponent() override;

  /// The component that stands for the device's root (lent): this root
  /// unless a subclass set one of its children. Device urls, value paths
  /// and "Synchronize" start there.
  RemoteComponent* getDeviceRoot() const { return deviceRoot_ ? deviceRoot_ : const_cast<ClientRootComponent*>(this); }

  /// The link handler and its state (lent).
  ClientImplementation& getImplementation() { return implementation_; }
  const ClientImplementation& getImplementation() const { return implementation_; }
  uint32_t getServerId() const { return implementation_.getServerId(); }
  uint32_t getLinkId() const { return implementation_.getLinkId(); }
  bool isLinkOpen() const { return implementation_.isLinkOpen(); }
  /// See ClientImplementation::subscribe and unsubscribe.
  bool subscribe(uint32_t serverId) { return implementation_.subscribe(serverId); }
  void unsubscribe(bool tellDevice) { implementation_.unsubscribe(tellDevice); }
  /// The options text sent as "clientOptions" of "Subscribe".
  void setClientOptions(const CString& options) { implementation_.setClientOptions(options); }

  /// When set, records and messages never change a parameter's enabled state.
  bool getIgnoreDeviceStates() const { return ignoreDeviceStates_; }
  void setIgnoreDeviceStates(bool state) { ignoreDeviceStates_ = state; }
  /// When set, the start and end of a user's edit go out as "EP" records.
  bool getSendEditRecords() const { return sendEditRecords_; }
  void setSendEditRecords(bool state) { sendEditRecords_ = state; }
  /// True while device values are being applied to the tree.
  bool isSynchronizing() const { return synchronizing_ > 0; }
  /// True once a device's full state ("Synchronize") was applied: from then
  /// on every list holds the device's entries (the model's where the device
  /// named none), so its values mean the same entry on both sides. Before
  /// that a list value is held in either direction (see paramChanged and
  /// onValuePacket).
  bool isDeviceStateApplied() const { return deviceStateApplied_; }
  /// List values the program set before the device's state was applied, by
  /// entry text, oldest first: each is set again (with update, so it goes
  /// out) once that state is applied, or dropped when the device's list
  /// has no such entry.
  struct HeldListValue {
    ObjectReference<IParameter> parameter;
    String text;
  };
  const std::vector<HeldListValue>& getHeldListValues() const { return heldLists_; }

  /// Device values held back by a user edit, oldest first: one is applied
  /// per idle pass once its parameter's hold has ended.
  struct DeferredValue {
    ObjectReference<IParameter> parameter;
    float position = 0.f;
  };
  const std::vector<DeferredValue>& getDeferredValues() const { return deferred_; }
  /// Keeps position as the value to apply to parameter (retained) once its
  /// hold ends: replaces the value the parameter already waits with, else
  /// appends.
  void deferValue(IParameter* parameter, float position);

  /// Joins or leaves the run loop's idle list as the root's idle work asks
  /// (subscribed, values waiting, components queued) and notes when that
  /// work is next due; called whenever one of them changes.
  void scheduleIdleWork();
  /// The tick at which the idle work is next due; kNoIdleWork when nothing
  /// is timed.
  static constexpr int64_t kNoIdleWork = INT64_MAX;
  int64_t getNextIdleWork() const { return nextIdleWork_; }
  /// True while the root is in the run loop's idle list.
  bool isInIdleList() const { return idleWork_.listed; }

  /// The service that makes the popup menus of device menus (lent; must
  /// outlive the root or be cleared). Without one the process-wide
  /// HeadlessPopupMenuService is used.
  void setPopupMenuService(IPopupMenuService* service) { menuService_ = service; }

  // --- the link's records (called by the link handler) ---
  /// Dispatches one record by its code: meters to onMeterPacket; file
  /// records to the file transfer manager (its answer is answered); "OB",
  /// "BD", "RL", "CT" to their operations; messages to onMessagePacket;
  /// value records to onValuePacket; anything else to the network
  /// manager's default handling (its answer). 0 otherwise. The record is
  /// lent for the call; a fixed record whose size field is not its code's
  /// size is dropped.
  virtual int32_t receive(void* context, const Korvalis::ZEL::PacketHeader* record);
  /// The millisecond tick count (SystemClock).
  virtual int64_t getTime();
  /// A meter record ("BM", "SM"); the base does nothing.
  virtual void onMeterPacket(const Korvalis::ZEL::MeterPacket& record);
  /// Records with no meaning for this client; the base does nothing.
  virtual void onRL(const Korvalis::ZEL::PacketHeader& record);
  virtual void onBD(const Korvalis::ZEL::PacketHeader& record);
  virtual void onOB(const Korvalis::ZEL::PacketHeader& record);
  virtual void onCT(const Korvalis::ZEL::PacketHeader& record);
  /// Decodes a message record and routes it: by its "url" to a component
  /// (findTarget; none: dropped); "MethodResponse" to the pending calls,
  /// "SubscriptionReply" and "SubscriptionLost" to their operations, any
  /// other id to the target's observer interface.
  virtual void onMessagePacket(const Korvalis::ZEL::MessagePacket& record);
  /// Applies a "VP", "CP", "SP", "LP" or "RP" record to the parameter its
  /// path names (public parameters only). A list's "VP" that arrives before
  /// the device's state was applied waits with the deferred values until
  /// it is (the state's own value for the list outdates it).
  virtual void onValuePacket(const Korvalis::ZEL::PacketHeader& record);
  /// Sends the tree's values to the device as "Synchronize" in the client's
  /// encoding.
  virtual void sendSynchronize();
  /// The component a message's url addresses: the root for an empty url,
  /// else the component found below the root by name, one level per "/"
  /// (lent); null when there is none.
  virtual Component* findTarget(const CString& url);
  /// The base does nothing.
  virtual void onSubscriptionReply(MessageAttributes& message);
  /// When subscribed: cancels the link's pending calls (when the registry
  /// exists) and subscribes again.
  virtual void onSubscriptionLost(MessageAttributes& message);

  // --- operations for subclasses ---
  /// Makes component (lent: a child in this tree; null: this root) stand
  /// for the device's root; it gets the flag kDeviceRoot.
  void setDeviceRoot(RemoteComponent* component);
  /// Replaces the entries of list (lent; a list parameter of this tree) by
  /// the device's entries, in order, and settles its default to what it
  /// meant: the device's entry that findEntryMeaning gives for the text of
  /// the default entry, or no default at all where the device has none
  /// (DeviceDefault). A list that had no entries, or already no default,
  /// keeps its default as it is (a range the device announces gives it
  /// one). False, nothing changed, when the
  /// parameter has no list entries.
  bool replaceEntries(IParameter* list, const std::vector<String>& entries);
  /// The value of list's entry that means what text (an entry of another
  /// list for the same setting) means; -1 when it has none. The base takes
  /// the first entry that reads the same.
  virtual int32_t findEntryMeaning(IParameter* list, const String& text) const;
  /// Applies a "Synchronize" message to the root (numbers held by an edit
  /// wait as value records do); nothing for null. The subscription's state
  /// has arrived then, and the held list values are set again.
  virtual void applySyncData(MessageAttributes* message);
  /// Called after every value record sent (outgoing) or applied.
  virtual void paramTransferred(const CString& path, IParameter* parameter, bool outgoing);
  /// Called after a component was replaced by one for a class the device
  /// announced.
  virtual void componentReplaced(const CString& path, const UID& classId);

  // --- RemoteComponent / UniversalComponent ---
  /// Its own parameter controller: the end of every remote component's chain.
  IParameterController* getRemoteRoot() const override;
  /// Sends the keep-alive when due, applies one deferred value, then runs
  /// the onIdle of the components below that asked for it and are due
  /// (requestIdle), in the order they asked; those asking again meanwhile
  /// wait for the next pass.
  void onIdle() override;
  /// Keeps component's request (retained) for the first idle pass from at;
  /// a component already waiting keeps one request at the sooner time. True.
  bool queueIdle(UniversalComponent* component, int64_t at) override;
  /// Sends the changed value of a public parameter ("SP" for text, "CP" for
  /// a colour, "VP" otherwise) unless sending is suspended or the root is
  /// synchronizing; a number sent before the device's state arrived is held
  /// as after an edit. A list value set before the device's state was
  /// applied is not sent but held by its text (getHeldListValues): its
  /// position would be read against entries the device may not have. A
  /// list without entries has no value: nothing is sent. Always true.
  bool paramChanged(IParameter* parameter) override;
  /// Marks a public parameter as being edited by the user (begin) or
  /// remembers the end of the edit; "EP" records when sendEditRecords.
  void paramEdit(IParameter* parameter, bool begin) override;
  /// Kind 2: ends the edit and sends the action's value at once (the
  /// parameter keeps its own; nothing goes out for a list without entries);
  /// kind 4 on a string parameter: asks the device
  /// for the parameter's menu ("UpdateMenu"). False for other actions, a
  /// parameter that is not public, or while sending is suspended.
  bool handleAction(IParameter* parameter, const ParamAction& action) override;
  /// "Synchronize", "SynchronizePart" and "UpdateMenu" from the device.
  void notify(ISubject* subject, IMessage& message) override;

  /// The parameter path of parameter (the path of the remote component that
  /// is its controller, then its name); empty when the controller is no
  /// remote component.
  static CString pathOf(IParameter* parameter);

 private:
  friend class ComponentStructureReader;
  /// Holds the synchronizing state for one application of device values.
  class Synchronizing;
  /// The root's entry in the run loop's idle list (not counted: it lives in
  /// the root; it leaves the list when the root goes).
  class IdleWork final : public IIdleTask {
   public:
    explicit IdleWork(ClientRootComponent& root) : root_(root) {}
    ~IdleWork();
    IdleWork(const IdleWork&) = delete;
    IdleWork& operator=(const IdleWork&) = delete;
    tresult queryInterface(const UID& iid, void** out) override;
    int32_t retain() override { return 1; }
    int32_t release() override { return 1; }
    /// Runs the root's onIdle when its work is due.
    void tick(int32_t word) override;
    int64_t getNextTick() const override;
    void join();
    void leave();
    bool listed = false;

   private:
    ClientRootComponent& root_;
  };

  /// Applies a device value; false when it is held back (then deferred).
  bool applyDeviceValue(IParameter* parameter, uint16_t flags, float position);
  /// True when a device value for parameter must wait (then position is
  /// deferred): while the user edits it, and for numbers while the hold
  /// after the edit lasts, unless flags force it (which ends the hold).
  bool deferWhileHeld(IParameter* parameter, uint16_t flags, float position);
  /// Holds the device values of a number sent while the device's state for
  /// the subscription is still awaited, as after an edit.
  void holdUntilAnswered(IParameter* parameter);
  void applyDeferredValue();
  void dropDeferredValue(IParameter* parameter);
  /// True when parameter is a list whose values cannot be read or written
  /// yet: the device's state, which tells its entries, is not applied.
  bool awaitsEntries(IParameter* parameter) const;
  /// Keeps text as the value to set on parameter (retained) once the
  /// device's state is applied; replaces the one it already waits with.
  void holdListValue(IParameter* parameter, const String& text);
  /// Sets the held list values again, with update, by their entry text.
  void applyHeldListValues();
  void applySynchronizePart(MessageAttributes& message);
  void openDeviceMenu(MessageAttributes& message);
  /// Sends position as a "VP" record, or parameter's colour as a "CP" record,
  /// for path; the caller has checked that path fits a record.
  void sendValue(const CString& path, float position);
  void sendColor(const CString& path, IParameter* parameter);
  static AttributeQueue* sharedTableOf(MessageAttributes& message);

  ClientImplementation implementation_;
  bool ignoreDeviceStates_ = false;
  bool sendEditRecords_ = false;
  std::vector<DeferredValue> deferred_;
  std::vector<HeldListValue> heldLists_;
  bool deviceStateApplied_ = false;
  int32_t synchronizing_ = 0;
  IPopupMenuService* menuService_ = nullptr;
  // Components that asked for idle processing, in the order they asked.
  std::vector<IdleRequest> idleQueue_;
  int64_t nextIdleWork_ = kNoIdleWork;
  IdleWork idleWork_{*this};
  RemoteComponent* deviceRoot_ = nullptr;  // lent: a child in the tree, or null for this root
  ParamPathCache valuePaths_;              // where the device's value records land
};
