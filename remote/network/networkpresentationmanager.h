#pragma once

#include <poll.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "appshell/timers/idletimer.h"
#include "core/object/objectreference.h"
#include "platform/gui/loop/idescriptorsource.h"
#include "remote/network/iitemfilter.h"
#include "remote/network/iserverlist.h"
#include "remote/network/networklistener.h"

class NetworkItem;
class NetworkItemCollection;

/// Turns the network library's discovery reports into the network browser's
/// list of items (the collection "NetworkList", its child and named object)
/// and keeps it current: startDiscovery starts the library and an idle timer
/// that pumps it on every pass of the run loop (the loop sleeps on the
/// library's descriptors and until its next timed work, never spinning);
/// reported servers become items (createItem, which the product supplies),
/// changed servers refresh theirs, vanished ones are removed (retried every
/// second while an item refuses); connection errors set "errorMessage" and
/// "errorState". Signals "itemAdded", "itemRemoved", "itemChanged" (the
/// item's IObject) and "propertyChanged" to its observers at once.
///
/// Parameters: "rescanAll" (tag 1, the command "Network"/"Rescan All"),
/// "errorMessage" (2), "errorState" (3, 0 or 1). Commands: "Network" /
/// "Rescan All" and "Simulate Errors". Properties: "hasItems",
/// "hasErrors".
///
/// Owns the collection (as its child) and through it the items; the network
/// manager is lent. The destructor does not stop the library: call
/// stopDiscovery first. GUI thread only.
class NetworkPresentationManager : public NetworkListener, public IServerList {
  DECLARE_CLASS_ABSTRACT(NetworkPresentationManager, NetworkListener)
 public:
  /// Parameter tags.
  enum Tags : int32_t { kRescanAll = 1, kErrorMessage = 2, kErrorState = 3 };

  /// A manager named name on network (lent; the process-wide manager when
  /// null). Installs the report function that prints the library's report
  /// lines as "ZELNET:<text>" warnings on the debug channel.
  NetworkPresentationManager(const String& name, Korvalis::ZEL::INetworkManager* network = nullptr);
  /// Leaves the run loop when still in it; pending messages are dropped.
  ~NetworkPresentationManager() override;

  /// IServerList (retained), then as NetworkListener.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(NetworkListener)

  // --- discovery ---
  /// Names this machine to the library (the computer name, ASCII), starts
  /// it and, when it started, listens to it and joins the run loop. A
  /// library that does not start leaves discovery off, silently.
  virtual void startDiscovery();
  /// When started: every item is marked removed, signalled "itemRemoved"
  /// and told disconnect(true) (so it says goodbye to its device); the list
  /// is emptied; the listeners go, the timer leaves the run loop; the
  /// library is pumped one last time and stopped (it sends what is queued
  /// before it closes). Nothing when not started.
  virtual void stopDiscovery();
  bool isStarted() const { return started_; }

  // --- what the product may change ---
  /// The list's answer to a further question about item; false here.
  virtual bool itemQueryHook(NetworkItem* item, int32_t number);
  /// The list's notice about item; false here.
  virtual bool itemNoticeHook(NetworkItem* item, int32_t number);
  /// A new item for description (the caller holds the reference), or null
  /// when the server is not to be listed.
  [[nodiscard]] virtual ObjectReference<NetworkItem> createItem(ServerDescription* description) = 0;
  /// Where a new item goes: -1 (the default) appends.
  virtual int32_t insertIndex(NetworkItem* item);
  /// Whether, while discovery runs, a new item waits to be listed until the
  /// library's next pump has run, and is completed by completeItem first:
  /// what making the item sent (its subscription) leaves before the rest of
  /// it is built, so that a burst of devices is not answered one whole item
  /// after another. False here: items are listed as they are made.
  virtual bool completesItemsAfterPump() const { return false; }
  /// Makes a waiting item whole before it is listed; nothing here.
  virtual void completeItem(NetworkItem* item) { (void)item; }
  /// Marks item removed, signals "itemRemoved", tells it disconnect(false),
  /// takes it off the list and forgets it.
  virtual void removeItem(NetworkItem* item);
  /// After updateServer refreshed item; nothing here.
  virtual void itemChanged(NetworkItem* item) { (void)item; }

  /// Removes item when its canRemove agrees ("propertyChanged" follows);
  /// else tries again in 1000 ms for as long as it is listed.
  void deleteItem(NetworkItem* item);

  // --- NetworkListener ---
  /// Lists a new item for description (createItem, insertIndex) and signals
  /// "itemAdded" and "propertyChanged"; see completesItemsAfterPump.
  void addServer(ServerDescription* description) override;
  /// Removes the item of serverId (deleteItem). One still waiting to be
  /// listed is completed and listed first (after the items waiting before
  /// it), so "itemAdded" and then "itemRemoved" reach the observers also for
  /// a server that came and went within one pump.
  void removeServer(int32_t serverId) override;
  /// Takes a changed host name into the description and the item's
  /// "hostname"; then itemChanged and "itemChanged".
  void updateServer(int32_t serverId) override;
  /// Codes 1003 and 1004: every item on port whose address matches (or,
  /// for a made-up error, every item that is not remote), listed or still
  /// waiting to be, hears of it
  /// through onNetworkError; for a real one "errorMessage" becomes 'Limited
  /// or no connectivity to "<name> <hostname>".', "errorState" 1 and
  /// "propertyChanged" is signalled.
  void onError(int32_t code, const String& address, uint16_t port, bool flag) override;

  /// The deferred removals ("deleteItem..."), then as NetworkListener.
  void notify(ISubject* subject, IMessage& message) override;

  // --- the list ---
  /// The collection (lent; never null).
  NetworkItemCollection* getCollection() const { return collection_; }
  /// Hands filter (may be null) to the collection (see
  /// NetworkItemCollection::setFilter).
  void setFilter(IItemFilter* filter);

  // IServerList
  [[nodiscard]] ServerDescriptionIterator* newServerIterator() override;

  /// The items of the collection, instead of the manager's own children.
  [[nodiscard]] ObjectReference<Iterator> newChildIterator() const override;

  /// Keeps context (see Component::keepContext); the children are not
  /// initialised. 0.
  tresult initialize(IUnknown* context) override;

  // --- commands ---
  /// "Network"; others as Component.
  bool checkCommandCategory(const CString& category) const override;
  /// "Network"/"Rescan All": the library probes again and "errorState"
  /// goes back to 0 (without its controller); "Network"/"Simulate Errors":
  /// the library reports made-up errors. Others as Component.
  bool interpretCommand(const CommandMsg& command) override;

  /// "hasItems" (1 when the collection holds an item, filtered or not),
  /// "hasErrors" (1 when "errorState" is not 0); others as Component.
  bool getProperty(Variant& value, const CString& name) override;

  /// One pass of the timer: pumps the library (its callbacks run now), lists
  /// the items that waited for it, then runs every item's onIdle. Nothing
  /// when not started.
  void onTimer();

  /// After a pass that found input waiting the run loop does not wake for
  /// the library's sockets again before this many milliseconds: while speakers stream meters,
  /// what arrives meanwhile is read by one pass instead of one wake-up per
  /// record. Input waits at most this long; what the items send leaves at
  /// once, and a loop with nothing arriving sleeps as before. No pace while
  /// the library's next timed work is at most kExchangeMs away (a file
  /// transfer under way): an exchange of requests and answers runs at the
  /// speed of the link.
  static constexpr int64_t kInputPaceMs = 10;
  /// How long one pass completes and lists waiting items at most (at least
  /// one); the rest wait for the next pass, after the next pump.
  static constexpr int64_t kListSliceMs = 4;
  static constexpr int32_t kExchangeMs = 50;

 private:
  /// The idle timer and the run loop's view of the library's descriptors.
  class Timer final : public IdleTimer, public IDescriptorSource {
   public:
    explicit Timer(NetworkPresentationManager& owner) : owner_(owner), scratch_(16) {}
    // Not counted: it lives in the manager.
    tresult queryInterface(const UID& iid, void** out) override;
    int32_t retain() override { return 1; }
    int32_t release() override { return 1; }
    void onTimer() override;
    /// Every pass, and no later than the library's next timed work or, within
    /// kInputPaceMs of a pass, the end of that time.
    int64_t getNextTick() const override;
    /// The library's descriptors, except within kInputPaceMs of a pass.
    void collectDescriptors(std::vector<pollfd>& fds) override;

   private:
    /// True within kInputPaceMs of a pass that found input waiting, unless
    /// the library's timed work (left ms away, -1 none) is an exchange under
    /// way.
    bool isPacing(int64_t now, int32_t left) const;
    /// True when one of the descriptors offered last is readable now (or
    /// in error): a zero-time poll.
    bool hasWaitingInput();

    NetworkPresentationManager& owner_;
    std::vector<pollfd> scratch_;
    int32_t offered_ = 0;  // the entries of scratch_ offered to the loop last
    int64_t lastPass_ = INT64_MIN / 2;
  };

  /// Lists item and signals it; false when the list does not take it.
  bool listItem(NetworkItem* item);
  void listWaitingItems();
  /// Takes the waiting items up to and including the one of serverId out of
  /// the wait, in the order they came (none when serverId's is not waiting).
  std::vector<ObjectReference<NetworkItem>> takeWaitingItemsUpTo(int32_t serverId);
  void signalItem(const char* id, NetworkItem* item);
  void signalPlain(const char* id);
  void leaveRunLoop();
  IParameter* parameter(int32_t tag) const { return getParams().findParameterByTag(tag); }

  Timer timer_;
  std::vector<ObjectReference<NetworkItem>> passItems_;  // kept: a pass allocates nothing
  std::vector<ObjectReference<NetworkItem>> waiting_;    // made, not yet listed
  bool started_ = false;
  NetworkItemCollection* collection_ = nullptr;  // lent: held as the child
};
