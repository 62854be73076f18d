#pragma once

#include <cstdint>
#include <vector>

#include "appshell/commands/commandrow.h"
#include "appshell/lists/listviewitem.h"
#include "appshell/timers/idletimer.h"
#include "core/object/objectreference.h"
#include "core/object/singleton.h"
#include "params/components/component.h"
#include "params/components/runtimeenvironment.h"

class SpeakerNetworkManager;
class SpeakerNetworkItem;
class WifiListModel;

/// The Wi-Fi setup "NetworkSetupManager": merges the Wi-Fi networks every
/// listed speaker reports (its network list parameter) into one list,
/// "wifiList", showing for each network its weakest strength, whether it is
/// locked and whether every speaker sees it. The user picks a network and
/// types its password.
///
/// Join only announces the choice ("requestNetworkChange" on the speaker
/// list) and says so in "joinNetworkMessage": nothing in this program sends
/// a network or a password to the speakers. The password is never stored,
/// never written anywhere, and is cleared once Join or Cancel has run.
///
/// Speaker reports ("SSID*strength*lock", "*" inside a field written
/// "!(^v^)!") are outside input: at most kMaxReports entries per speaker are
/// read, negative or unreadable strengths count as 0, and a network is
/// `common` when every listed speaker reported it (each speaker counted
/// once, however often it lists the network).
///
/// Parameters (the manager is their controller): "showPassword" (100),
/// "ssid" (101), "password" (102), "needsPassword" (103),
/// "joinNetworkMessage" (104), "passwordJoin" and "passwordCancel"
/// (commands "NetworkSetupManager"/"Join" and "Cancel"). Properties:
/// "hasWifi", "anyCommonWifi", "networkChanging".
///
/// One instance (instance()), a child of the runtime root, which owns it.
/// Owns the list model (also registered by name) and its networks; holds
/// a reference to every observed network list parameter; the speaker list
/// is lent. GUI thread only.
class NetworkSetupManager : public Component, public Singleton<NetworkSetupManager, RootHeld> {
  friend class Singleton<NetworkSetupManager, RootHeld>;  // makes the one instance
  DECLARE_CLASS_ABSTRACT(NetworkSetupManager, Component)
 public:
  enum Tags : int32_t {
    kShowPassword = 100,
    kSsid = 101,
    kPassword = 102,
    kNeedsPassword = 103,
    kJoinNetworkMessage = 104,
  };
  /// Names of the parameters, commands and property the Wi-Fi setup page
  /// reaches.
  static constexpr const char* kShowPasswordParam = "showPassword";
  static constexpr const char* kSsidParam = "ssid";
  static constexpr const char* kPasswordParam = "password";
  static constexpr const char* kNeedsPasswordParam = "needsPassword";
  static constexpr const char* kJoinNetworkMessageParam = "joinNetworkMessage";
  static constexpr const char* kJoinCommand = "passwordJoin";
  static constexpr const char* kCancelCommand = "passwordCancel";
  static constexpr const char* kNetworkChanging = "networkChanging";
  static constexpr int64_t kTimerMs = 500;
  static constexpr int64_t kRebuildDelayMs = 10000;
  static constexpr int64_t kJoinShownMs = 10000;
  /// Entries of one speaker's list that are read.
  static constexpr int32_t kMaxReports = 1024;
  /// The text event that confirms a typed password.
  static constexpr int32_t kTextConfirmed = 4;

  /// One network as all speakers together see it.
  class Wifi : public Object {
    DECLARE_CLASS_ABSTRACT(Wifi, Object)
   public:
    String ssid;
    float strength = 0.f;  ///< the weakest report, percent
    bool locked = false;   ///< as the first report said
    int32_t count = 0;     ///< speakers that reported it
    bool common = false;   ///< every speaker looked at reported it
    /// Another Wifi: by ssid ignoring case; anything else: by address.
    int32_t compare(const Object& other) const override;
  };

  /// A row of the list: title = the SSID, enabled = common.
  class WifiListItem : public ListViewItem {
    DECLARE_CLASS_ABSTRACT(WifiListItem, ListViewItem)
   public:
    explicit WifiListItem(Wifi* wifi);
    /// The network (lent; never null).
    Wifi& getWifi() const { return *wifi_; }

   private:
    ObjectReference<Wifi> wifi_;
  };

  // instance() and peekInstance(): the process-wide one, a child of the
  // runtime root (Singleton).
  /// Enters the command rows in the static command list.
  static void registerCommands();

  /// Merges the reports of the speakers (one list of entries per speaker
  /// looked at) into networks, sorted by SSID ignoring case.
  static void mergeReports(const std::vector<std::vector<String>>& speakers,
                           std::vector<ObjectReference<Wifi>>& networks);

  /// The speaker list observed (lent); the process-wide one start-up made
  /// (none before) unless set before initialize (tests).
  void setSpeakerManager(SpeakerNetworkManager* manager) { speakers_ = manager; }

  /// Observes the speaker list, and the network list parameter of every
  /// speaker listed already; then as Component. The timer runs only while
  /// a rebuild or the end of the join notice is due.
  tresult initialize(IUnknown* context) override;
  /// Stops observing and the timer; then as Component.
  tresult terminate() override;

  /// The speaker list's "itemAdded", "itemRemoved", "destroyed"; "changed"
  /// of an observed parameter; "destroyed" of an observed subject.
  void notify(ISubject* subject, IMessage& message) override;
  bool paramChanged(IParameter* parameter) override;
  /// "NetworkSetupManager"; others as Component.
  bool checkCommandCategory(const CString& category) const override;
  bool interpretCommand(const CommandMsg& command) override;
  bool getProperty(Variant& value, const CString& name) override;

  /// The GUI library's text-edit notification: event kTextConfirmed from a
  /// control bound to "password" with a non-empty password runs Join, then
  /// Cancel.
  void onTextEdit(IParameter* parameter, int32_t event);
  /// The list's selection: the chosen row (lent; may be null).
  void chooseNetwork(ListViewItem* row);

  bool join(const CommandMsg& command);
  bool cancel(const CommandMsg& command);

  /// One pass of the timer: a due rebuild, the end of the join notice;
  /// with neither left, the timer stops.
  void onTimer();
  /// Whether the timer is running.
  bool isTimerRunning() const { return timer_.isRegistered(); }
  /// Reads every listed speaker's reports into the list now.
  void rebuild();

  WifiListModel& getList() const { return *list_; }
  const std::vector<ObjectReference<Wifi>>& getNetworks() const { return networks_; }
  int64_t getRefreshDue() const { return refreshDue_; }
  int64_t getJoinTime() const { return joinTime_; }

  static const CommandRow<NetworkSetupManager> kCommands[];

 protected:
  NetworkSetupManager();
  ~NetworkSetupManager() override;

 private:
  class Timer final : public IdleTimer {
   public:
    explicit Timer(NetworkSetupManager& owner) : owner_(owner) {}
    tresult queryInterface(const UID& iid, void** out) override;
    int32_t retain() override { return 1; }
    int32_t release() override { return 1; }
    void onTimer() override { owner_.onTimer(); }

   private:
    NetworkSetupManager& owner_;
  };

  IParameter* param(int32_t tag) const { return findParameterByTag(tag); }
  SpeakerNetworkManager* speakers() const;
  void scheduleRebuild();
  /// Starts the timer unless it runs.
  void wake();
  void observeSpeaker(SpeakerNetworkItem* item);
  void forgetSpeaker(SpeakerNetworkItem* item);
  void forgetAll();
  void rebuildRows();
  void clearPassword();

  WifiListModel* list_ = nullptr;  // owned: one reference, also held by the named objects
  std::vector<ObjectReference<Wifi>> networks_;
  std::vector<ObjectReference<IParameter>> observed_;
  SpeakerNetworkManager* speakers_ = nullptr;  // lent
  bool observingSpeakers_ = false;
  int64_t refreshDue_ = 0;
  int64_t joinTime_ = 0;
  Timer timer_{*this};
};
