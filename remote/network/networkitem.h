#pragma once

#include <cstdint>

#include "core/object/objectreference.h"
#include "params/components/component.h"
#include "remote/network/serverdescription.h"

class IImage;
class NetworkPresentationManager;
struct GuiEvent;

/// The entry of one device server in the network browser's list: a
/// component named after the description's uniqueId with the display
/// parameters "icon" (tag 1, no image until a subclass sets one), "name"
/// (2), "version" (3) and "hostname" (4), all controlled by the item. The
/// product derives its own item (its device tree, its icons) and overrides
/// the operations below, which do nothing here.
///
/// Owns one reference to its description for its whole life. The manager
/// that lists it is lent: set while listed, null before and after. GUI
/// thread only.
class NetworkItem : public Component {
  DECLARE_CLASS(NetworkItem, Component)
 public:
  /// Parameter tags.
  enum Tags : int32_t { kIcon = 1, kName = 2, kVersion = 3, kHostname = 4 };

  /// An item for description (retained; must not be null): named after its
  /// uniqueId, "name" and "version" from it, "hostname" computed.
  explicit NetworkItem(ServerDescription* description);
  /// A copy of the component and its parameters sharing the description;
  /// not listed, not removed.
  NetworkItem(const NetworkItem& other);
  ~NetworkItem() override;

  /// IServerList is asked of the manager while there is one; everything
  /// else (and IServerList without a manager) as Component.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Component)

  // --- what the list and the manager tell the item; nothing here ---
  /// Every idle tick of the manager.
  virtual void onIdle() {}
  /// The edit event of the item's cell (lent, may be null).
  virtual void handleCellEvent(const GuiEvent* event) { (void)event; }
  /// The list opened the item.
  virtual void open() {}
  /// The manager removes the item only while this answers true.
  virtual bool canRemove() { return true; }
  /// The item leaves the list: sendGoodbye is true when discovery stops,
  /// false when the server vanished.
  virtual void disconnect(bool sendGoodbye) { (void)sendGoodbye; }
  /// The list hands the item out for dragging only while this answers true.
  virtual bool canDrag() { return true; }
  /// A network error (kErrorConnectionDropped, kErrorConnectionRefused)
  /// concerns the item's server.
  virtual void onNetworkError(int32_t code) { (void)code; }

  /// The "icon" parameter takes image (retained when it differs from the
  /// current one, which is released; the parameter then signals "changed").
  void setIcon(IImage* image);
  /// The image of "icon" (lent), or null.
  IImage* getIcon() const;
  /// Recomputes "hostname" (set without calling its controller, also to the
  /// empty text): empty for locality 2; the address when there is no host
  /// name; "host (address)" when they differ (case-sensitive); else the
  /// host name.
  void updateHostname();
  /// The text of "hostname".
  String getHostnameText() const;

  /// The description (lent; never null).
  ServerDescription* getDescription() const { return description_.get(); }
  /// The listing manager (lent), or null.
  NetworkPresentationManager* getManager() const { return manager_; }
  void setManager(NetworkPresentationManager* manager) { manager_ = manager; }
  /// Set when the manager starts removing the item.
  bool isRemoved() const { return removed_; }
  void setRemoved(bool state) { removed_ = state; }

  // --- scripting ---
  /// "name" (the description's), "interfaceType", "isRemote" (1 for
  /// locality 0), "hasMidiExtensions" (0 or 1); others as Component.
  bool getProperty(Variant& value, const CString& name) override;

 private:
  void makeParameters();

  NetworkPresentationManager* manager_ = nullptr;
  ObjectReference<ServerDescription> description_;
  bool removed_ = false;
};
