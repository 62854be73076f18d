/*
 * Collects the wireless networks that the listed speakers report, merges them into one list and
 * handles the choice of a network. Speakers are observed through the manager; an added, removed or
 * changed one schedules a rebuild, and the timer later runs rebuild, which reads the reports,
 * merges them and refills the rows. Choosing a row fills the parameters, and Join announces the
 * choice and then runs Cancel to close the password entry. The one timer serves both the delayed
 * rebuild and the period for which a join is shown, and stops when neither is pending. Observers
 * are told by "propertyChanged" and read the state through getProperty.
 */
#include "speakers/wifi/networksetupmanager.h"

#include <algorithm>
#include <string>

#include "appshell/commands/staticcommandlist.h"
#include "core/object/translatedstring.h"
#include "core/signals/message.h"
#include "core/text/utf8.h"
#include "params/components/commandmsg.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/ilistparam.h"
#include "params/parameters/iparameter.h"
#include "platform/system/kernel/systemclock.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "speakers/wifi/venuelistfiltersource.h"
#include "speakers/wifi/wifilistmodel.h"

DEFINE_CLASS_ABSTRACT(NetworkSetupManager, Component, "NetworkSetupManager");
DEFINE_CLASS_ABSTRACT(NetworkSetupManager::Wifi, Object, "NetworkSetupManager::Wifi");
DEFINE_CLASS_ABSTRACT(NetworkSetupManager::WifiListItem, ListViewItem, "NetworkSetupManager::WifiListItem");

namespace {

// Used for the command rows, the command parameters and the dispatch alike; if they differed,
// commands would not reach join and cancel.
constexpr const char* kCategory = "NetworkSetupManager";
// Affects only the speed of the merge: the result is sorted afterwards, so bucket order does not
// show.
constexpr int32_t kBuckets = 50;

// The join is only announced (see the class): the text must not tell the
// user that the speakers are on their way to the network.
const TranslatedString kJoinRequested("NetworkSetupManager",
                                      "Network chosen: %(1). The speakers are not told to join it by this program.");

/// The fields of one report, split at "*" with "!(^v^)!" standing for a star.
std::vector<String> fieldsOf(const String& entry) {
  // Splitting comes before unescaping, or an escaped star would divide a name.
  // "Bar!(^v^)!1*70*locked" gives "Bar*1", "70" and "locked".
  static const String star("*"), escapedStar("!(^v^)!");
  std::vector<String> fields;
  String rest = entry;
  // Yields one field more than there are stars, empty ones included: "a**b" gives "a", "" and "b".
  // An entry without a star gives one field, so the caller may read fields[0] untested.
  for (;;) {
    const int32_t at = rest.find(star);
    String field = at < 0 ? rest : rest.subString(0, at);
    field.replace(escapedStar, star);
    fields.push_back(field);
    if (at < 0) break;
    rest = rest.subString(at + 1);
  }
  return fields;
}

/// The strength field as a percentage: 0 when missing, unreadable or
/// negative.
float strengthOf(const String& field) {
  double value = 0;
  // Written as !(value > 0) so that a NaN, for which every comparison is false, also ends as 0.
  if (field.isEmpty() || !field.getFloatValue(value) || !(value > 0)) return 0.f;
  // Limits the value before narrowing to float: "70" gives 70, while "2000000" gives 1000000.
  return static_cast<float>(std::min(value, 1e6));
}

}  // namespace

// The row of null pointers ends the table; new commands go above it.
const CommandRow<NetworkSetupManager> NetworkSetupManager::kCommands[] = {
    {kCategory, "Join", &NetworkSetupManager::join, 0, StaticCommandList::kHidden, nullptr},
    {kCategory, "Cancel", &NetworkSetupManager::cancel, 0, StaticCommandList::kHidden, nullptr},
    {nullptr, nullptr, nullptr, 0, 0, nullptr},
};

// --- Wifi and its row ----------------------------------------------------------

int32_t NetworkSetupManager::Wifi::compare(const Object& other) const {
  // Names are ordered without regard to case. Against an object of another class the addresses
  // decide, which still gives a consistent order.
  if (other.canCast(&Wifi::kClassInfo)) return ssid.compare(static_cast<const Wifi&>(other).ssid, kStringIgnoreCase);
  return this < &other ? -1 : (this == &other ? 0 : 1);
}

NetworkSetupManager::WifiListItem::WifiListItem(Wifi* wifi) : ListViewItem(wifi->ssid), wifi_(wifi) {
  // A row can be chosen only if every speaker taking part in the merge reported the network.
  setEnabled(wifi->common);
}

// --- the instance --------------------------------------------------------------

tresult NetworkSetupManager::Timer::queryInterface(const UID& iid, void** out) {
  return lendInterface<IIdleTask>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

void NetworkSetupManager::registerCommands() { StaticCommandList::addRows(kCommands); }

NetworkSetupManager::NetworkSetupManager() : Component(String("NetworkSetupManager"), String()) {
  ParamContainer& params = getParams();
  IParameter* showPassword = params.addParam(CString(kShowPasswordParam), kShowPassword);
  (void)params.addString(CString(kSsidParam), kSsid);
  if (IParameter* password = params.addString(CString(kPasswordParam), kPassword))
    password->setFlag(ParamFlags::kStorable, false);  // never saved with the component
  (void)params.addParam(CString(kNeedsPasswordParam), kNeedsPassword);
  (void)params.addString(CString(kJoinNetworkMessageParam), kJoinNetworkMessage);
  (void)params.addCommand(CString(kCategory), CString("Join"), CString(kJoinCommand), 0);
  (void)params.addCommand(CString(kCategory), CString("Cancel"), CString(kCancelCommand), 0);
  // Runs after all parameters and commands have been added: one added below this loop would have
  // no controller and its changes would not arrive here.
  for (int32_t i = 0; i < params.countParameters(); ++i) {
    IParameter* p = params.getParameterAt(i);
    p->setController(asParameterController(), p->getTag());
  }
  if (showPassword) showPassword->setValue(Variant(int32_t(0)), true);

  auto list = adoptReference(new WifiListModel(*this));
  // list_ is a plain pointer that takes over the reference; the destructor gives it back with
  // release.
  list_ = list.detach();
  (void)addObject(CString("wifiList"), static_cast<IObject*>(list_));
}

NetworkSetupManager::~NetworkSetupManager() {
  // Stopped first so that no tick can start a rebuild while the object is being taken apart.
  // forgetAll may already have run in terminate, and a second run finds nothing to do.
  timer_.stop();
  forgetAll();
  list_->removeAll();
  list_->release();
}

// May be null, as when no process-wide manager exists yet, so callers test the result.
SpeakerNetworkManager* NetworkSetupManager::speakers() const {
  return speakers_ ? speakers_ : SpeakerNetworkManager::peekInstance();
}

// --- life ----------------------------------------------------------------------

tresult NetworkSetupManager::initialize(IUnknown* context) {
  if (SpeakerNetworkManager* manager = speakers()) {
    // Kept so that forgetAll later unregisters from the same manager that was observed here.
    speakers_ = manager;
    manager->addObserver(asObserver());
    observingSpeakers_ = true;
    // Speakers listed before now are observed as well as those that follow.
    bool any = false;
    for (int32_t i = 0; i < manager->countSpeakerItems(); ++i) {
      observeSpeaker(manager->getSpeakerItem(i));
      any = true;
    }
    if (any) scheduleRebuild();
  }
  return Component::initialize(context);
}

tresult NetworkSetupManager::terminate() {
  timer_.stop();
  forgetAll();
  return Component::terminate();
}

void NetworkSetupManager::forgetAll() {
  for (const auto& p : observed_) removeObserverOf(p.get(), asObserver());
  observed_.clear();
  // The flag makes repeated calls harmless: the observer is removed only if it was added.
  if (observingSpeakers_ && speakers_) speakers_->removeObserver(asObserver());
  observingSpeakers_ = false;
}

void NetworkSetupManager::observeSpeaker(SpeakerNetworkItem* item) {
  SpeakerComponent* speaker = item ? item->getSpeakerComponent() : nullptr;
  IParameter* list = speaker ? speaker->getDeviceParams().networkList : nullptr;
  // An item without a tree or without a network list has nothing to observe and is passed over.
  if (!list) return;
  // A list is observed once only; otherwise one change would notify twice and forgetSpeaker would
  // undo just one of the two.
  for (const auto& p : observed_)
    if (p.get() == list) return;
  observed_.emplace_back(list);
  addObserverOf(list, asObserver());
}

void NetworkSetupManager::forgetSpeaker(SpeakerNetworkItem* item) {
  SpeakerComponent* speaker = item ? item->getSpeakerComponent() : nullptr;
  IParameter* list = speaker ? speaker->getDeviceParams().networkList : nullptr;
  if (!list) return;
  auto it = std::find_if(observed_.begin(), observed_.end(), [&](const auto& p) { return p.get() == list; });
  if (it == observed_.end()) return;
  removeObserverOf(list, asObserver());
  observed_.erase(it);
}

void NetworkSetupManager::scheduleRebuild() {
  // The first request fixes the due time and later ones leave it alone. A burst of changes thus
  // ends in one rebuild, and a steady flow cannot push it back for ever.
  if (refreshDue_ == 0) refreshDue_ = SystemClock::now() + kRebuildDelayMs;
  wake();
}

void NetworkSetupManager::wake() {
  // A running timer keeps its due time.
  if (!timer_.isRegistered()) timer_.start(kTimerMs);
}

void NetworkSetupManager::notify(ISubject* subject, IMessage& message) {
  const CString& id = message.getID();
  // The cast gives the manager's ISubject address, which with several base classes can differ from
  // the object's own.
  if (observingSpeakers_ && speakers_ && subject == static_cast<ISubject*>(speakers_)) {
    if (id == "destroyed") {
      // Must come before the pointer is cleared, because forgetAll unregisters through speakers_.
      forgetAll();
      speakers_ = nullptr;
      return;
    }
    // Other messages of the manager, such as "selectionChanged", do not affect the networks.
    if (id != "itemAdded" && id != "itemRemoved") return;
    auto* item = message.getArgCount() > 0 ? unknownCast<SpeakerNetworkItem>(message.getArg(0).asObject()) : nullptr;
    if (!item || !item->getSpeakerComponent()) return;
    if (id == "itemAdded")
      observeSpeaker(item);
    else
      forgetSpeaker(item);
    scheduleRebuild();
    return;
  }
  for (auto it = observed_.begin(); it != observed_.end(); ++it) {
    // Compares through the ISubject interface, since the parameter pointer itself need not equal
    // the subject's.
    auto observed = queryReference<ISubject>(it->get());
    if (observed.get() != subject) continue;
    if (id == "changed") {
      scheduleRebuild();
    } else if (id == "destroyed") {
      // Erasing invalidates the iterator; the return below leaves the loop before it is used
      // again.
      observed_.erase(it);
    }
    return;
  }
}

void NetworkSetupManager::onTimer() {
  const int64_t now = SystemClock::now();
  // Zero stands for nothing scheduled. The comparison is strict, so the rebuild runs on the first
  // tick after the due time, not on it.
  if (refreshDue_ != 0 && now > refreshDue_) {
    // Cleared before rebuild, so a change signalled during it can schedule the next one.
    refreshDue_ = 0;
    rebuild();
  }
  if (joinTime_ != 0 && now > joinTime_ + kJoinShownMs) {
    // Cleared before the signal, so observers that ask for kNetworkChanging in response already
    // get false.
    joinTime_ = 0;
    Message changed("propertyChanged");
    signal(changed);
  }
  // Nothing left to wait for: an idle program is not woken.
  if (refreshDue_ == 0 && joinTime_ == 0) timer_.stop();
}

// --- the list ------------------------------------------------------------------

void NetworkSetupManager::mergeReports(const std::vector<std::vector<String>>& speakers,
                                       std::vector<ObjectReference<Wifi>>& networks) {
  // Speaker A reports "Bar*80*locked" and "Guest*50", speaker B "Bar*60*locked". Bar gets strength
  // min(80, 60) = 60 and count 2 of 2, so it is common; Guest keeps 50 with count 1 and is not.
  // The result is Bar, then Guest.
  networks.clear();
  struct Entry {
    String ssid;
    ObjectReference<Wifi> wifi;
    size_t lastSpeaker;
  };
  std::vector<Entry> buckets[kBuckets];
  for (size_t s = 0; s < speakers.size(); ++s) {
    const std::vector<String>& reports = speakers[s];
    // Reports beyond kMaxReports are ignored for each speaker, which bounds the work on a long
    // list.
    const size_t count = std::min(reports.size(), static_cast<size_t>(kMaxReports));
    for (size_t i = 0; i < count; ++i) {
      if (reports[i].isEmpty()) continue;
      const std::vector<String> fields = fieldsOf(reports[i]);
      const String& ssid = fields[0];
      if (ssid.isEmpty()) continue;
      // Strength and lock state are optional: a report with just a name counts as strength 0 and
      // not locked.
      const float strength = fields.size() > 1 ? strengthOf(fields[1]) : 0.f;
      const bool locked = fields.size() > 2 && fields[2] == String("locked");
      std::vector<Entry>& bucket = buckets[ssid.hash() % kBuckets];
      auto it = std::find_if(bucket.begin(), bucket.end(), [&](const Entry& e) { return e.ssid == ssid; });
      if (it == bucket.end()) {
        auto wifi = makeObject<Wifi>();
        wifi->ssid = ssid;
        wifi->strength = strength;
        wifi->locked = locked;
        wifi->count = 1;
        bucket.push_back({ssid, wifi, s});
        continue;
      }
      Wifi& wifi = *it->wifi;
      // The weakest reading is kept, so the row shows what the worst placed speaker receives. The
      // lock state stays that of the first report.
      wifi.strength = std::min(wifi.strength, strength);
      // A speaker that lists a network twice still counts once.
      if (it->lastSpeaker != s) {
        ++wifi.count;
        // Remembering the last speaker is enough because speakers are taken one after another; an
        // earlier index cannot return.
        it->lastSpeaker = s;
      }
    }
  }
  for (auto& bucket : buckets)
    for (Entry& e : bucket) {
      // A speaker with no reports is still part of the total: with two speakers, one of them
      // empty, counts reach 1 at most and no network is common.
      e.wifi->common = e.wifi->count == static_cast<int32_t>(speakers.size());
      // Inserts before the first greater name, which keeps the list sorted and puts equal names in
      // the order they were met.
      auto at = std::find_if(networks.begin(), networks.end(),
                             [&](const ObjectReference<Wifi>& n) { return n->compare(*e.wifi) > 0; });
      networks.insert(at, e.wifi);
    }
}

void NetworkSetupManager::rebuild() {
  std::vector<std::vector<String>> reports;
  if (SpeakerNetworkManager* manager = speakers()) {
    for (int32_t i = 0; i < manager->countSpeakerItems(); ++i) {
      SpeakerNetworkItem* item = manager->getSpeakerItem(i);
      SpeakerComponent* speaker = item ? item->getSpeakerComponent() : nullptr;
      IParameter* list = speaker ? speaker->getDeviceParams().networkList : nullptr;
      if (!list) continue;
      // Added before the list is read, so a speaker whose list cannot be queried still counts
      // towards the total that "common" requires. One without a network list at all was skipped
      // above and does not count.
      std::vector<String>& entries = reports.emplace_back();
      auto listParam = queryReference<IListParam>(list);
      if (!listParam) continue;
      Variant max;
      list->getMax(max);
      // The maximum is the last index, hence the + 1: a maximum of 4 means five entries, 0 to 4,
      // and -1 means none.
      const int32_t count = std::min(max.asInt() + 1, kMaxReports);
      for (int32_t index = 0; index < count; ++index) {
        Variant entry;
        entries.push_back(listParam->getValueAt(entry, index).asString());
      }
    }
  }
  mergeReports(reports, networks_);
  rebuildRows();
  // Sent after the rows are in place, since "hasWifi" and "anyCommonWifi" are answered from the
  // row list.
  Message changed("propertyChanged");
  signal(changed);
}

// Works from networks_ as last merged, without asking the speakers again, so cancel can use it
// too.
void NetworkSetupManager::rebuildRows() {
  list_->removeAll();
  bool anyCommon = false;
  for (const auto& wifi : networks_) {
    (void)list_->addItem(makeObject<WifiListItem>(wifi.get()));
    anyCommon = anyCommon || wifi->common;
  }
  // Set before "changed" goes out, so that a view redrawing on the signal reads the new value.
  list_->setAnyCommon(anyCommon);
  list_->signalMessage("changed");
}

void NetworkSetupManager::chooseNetwork(ListViewItem* row) {
  if (!row || !row->canCast(&WifiListItem::kClassInfo)) return;
  const Wifi& wifi = static_cast<WifiListItem*>(row)->getWifi();
  if (IParameter* p = param(kSsid)) p->setValue(Variant(wifi.ssid), true);
  if (IParameter* p = param(kNeedsPassword)) p->setValue(Variant(int32_t(wifi.locked ? 1 : 0)), true);
  if (IParameter* p = param(kShowPassword)) p->setValue(Variant(int32_t(1)), true);
  // A password typed for the network chosen before must not carry over to this one.
  clearPassword();
  if (wifi.locked)
    if (IParameter* p = param(kPassword)) {
      // Asks the password field for focus last, after the entry has been switched on and emptied.
      // An open network needs no typing, so the focus stays where it is.
      Message focus("requestFocus");
      if (auto subject = queryReference<ISubject>(p)) subject->signal(focus);
    }
}

// --- commands ------------------------------------------------------------------

void NetworkSetupManager::clearPassword() {
  if (IParameter* p = param(kPassword)) p->setValue(Variant(String()), true);
}

bool NetworkSetupManager::join(const CommandMsg& command) {
  // A query whether the command is available, which must have no effect.
  if (command.checkOnly) return true;
  if (SpeakerNetworkManager* manager = speakers()) {
    // The request carries no argument: neither the network name nor the password goes out with it.
    Message request("requestNetworkChange");
    manager->signal(request);
  }
  Variant ssid;
  if (IParameter* p = param(kSsid)) p->getValue(ssid);
  String text;
  const Variant args[] = {Variant(ssid.asString())};
  // The name takes the place of %(1): for "Bar" the text begins "Network chosen: Bar."
  text.appendFormat(kJoinRequested.getText(), args, 1);
  if (IParameter* p = param(kJoinNetworkMessage)) p->setValue(Variant(text), false);
  // Set before "propertyChanged" is signalled, so that kNetworkChanging already reads true; wake
  // makes sure a tick comes to end it.
  joinTime_ = SystemClock::now();
  wake();
  Message changed("propertyChanged");
  signal(changed);
  CommandMsg cancelCommand{CString(kCategory), CString("Cancel"), nullptr, false};
  // Hides the password entry and clears the password. The ssid and the message just set are not
  // touched by cancel.
  return cancel(cancelCommand);
}

bool NetworkSetupManager::cancel(const CommandMsg& command) {
  if (command.checkOnly) return true;
  // The list shows again what the venue shows (all speakers without one).
  if (SpeakerNetworkManager* manager = speakers()) {
    VenueListFilterSource* venue = VenueListFilterSource::get();
    manager->setFilter(venue ? venue->getVenueListFilter() : nullptr);
  }
  if (IParameter* p = param(kShowPassword)) p->setValue(Variant(int32_t(0)), true);
  clearPassword();
  rebuildRows();
  return true;
}

bool NetworkSetupManager::checkCommandCategory(const CString& category) const {
  return category == kCategory || Component::checkCommandCategory(category);
}

bool NetworkSetupManager::interpretCommand(const CommandMsg& command) {
  if (command.category == kCategory) return dispatchCommandRows(*this, kCommands, command);
  return Component::interpretCommand(command);
}

bool NetworkSetupManager::paramChanged(IParameter* parameter) {
  (void)parameter;
  // Nothing has to react at once: the values are read when a command or a confirmed text needs
  // them.
  return true;
}

void NetworkSetupManager::onTextEdit(IParameter* parameter, int32_t event) {
  if (!parameter || event != kTextConfirmed || parameter->getTag() != kPassword) return;
  Variant password;
  // Confirming an empty field does not join. For a network without a password the Join command is
  // the way in.
  if (parameter->getValue(password).asString().isEmpty()) return;
  CommandMsg joinCommand{CString(kCategory), CString("Join"), nullptr, false};
  (void)join(joinCommand);  // Join runs Cancel itself
}

bool NetworkSetupManager::getProperty(Variant& value, const CString& name) {
  if (name == "hasWifi") {
    value = list_->getItemCount() > 0;
    return true;
  }
  if (name == "anyCommonWifi") {
    value = list_->isAnyCommon();
    return true;
  }
  if (name == kNetworkChanging) {
    // True from join until the first tick after kJoinShownMs has passed.
    value = joinTime_ != 0;
    return true;
  }
  return Component::getProperty(value, name);
}
