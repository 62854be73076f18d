/*
 * Keeps the list of rooms of a venue, chooses the active one, and passes speaker arrivals and
 * departures on to the positions that wait for them. The rooms live as entries of the "roomList"
 * parameter, whose value is the index of the active room; a parallel group holds one close command
 * per room. Activation runs through setActiveRoom, which brings the canvas, the list value, the
 * services and the network filter into step. The venue observes its rooms, the network list and
 * the newest canvas, and must drop each of these links before it goes. Loading and initialising
 * rebuild the list through the same add and close paths as the commands, then clear the modified
 * mark those leave.
 */
#include "rooms/model/venue.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "appshell/commands/commandrow.h"
#include "appshell/commands/staticcommandlist.h"
#include "core/attributes/attribute.h"
#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/containers/objectarray.h"
#include "core/signals/message.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "params/components/paramgroup.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/commandparam.h"
#include "params/parameters/iparameter.h"
#include "params/parameters/listparam.h"
#include "platform/gui/ialert.h"
#include "platform/gui/loop/igui.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/views/nativeview.h"
#include "platform/system/kernel/systemclock.h"
#include "platform/text/uid.h"
#include "remote/network/networkitemcollection.h"
#include "rooms/model/iroomcanvas.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/venuenetworkfilter.h"
#include "rooms/model/venueservices.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"

DEFINE_CLASS_ABSTRACT(Venue, Component, "Venue", .factory = ClassInfo::factoryOf<Venue>());

namespace {

constexpr const char* kCategory = "File";

// interpretCommand compares against these same names, so a row renamed here needs its branch there
// renamed too.
const CommandRow<Venue> kVenueCommands[] = {
    {kCategory, "New", nullptr, 0, 0, nullptr},
    {kCategory, "Save", nullptr, 0, 0, nullptr},
    {kCategory, "Close", nullptr, 0, 0, nullptr},
    // The venue page's own step, which no key of a user's needs.
    {kCategory, "Mono", nullptr, 0, StaticCommandList::kDevelopment, nullptr},
    {nullptr, nullptr, nullptr, 0, 0, nullptr},
};

/// The room an entry of "roomList" stands for (lent), or null.
SpeakerRoom* roomOfEntry(const ListParam* list, int32_t index) {
  // The range check makes a stale or negative index, such as the -1 of indexOfRoom, come back as
  // null, and callers rely on that.
  if (!list || index < 0 || index >= list->countEntries()) return nullptr;
  Variant value;
  list->getValueAt(value, index);
  return unknownCast<SpeakerRoom>(value.asObject());
}

// Turns each UTF-16 unit from 0x80 up into '?', so the length stays the same: "Aé1" becomes "A?1".
// The close commands are named with this and onCloseRoom compares through it again, so both sides
// must use the same conversion.
CString asciiName(const String& text) {
  std::string out;
  for (int32_t i = 0; i < text.length(); ++i) {
    const char16_t c = text.charAt(i);
    out += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return CString(out.c_str());
}

}  // namespace

void Venue::registerCommands() { StaticCommandList::addRows(kVenueCommands); }

Venue::Venue() : Component(String(kComponentName), String()), venueID_(UID::createString()) {
  ParamContainer& params = getParams();
  params.setController(asParameterController());
  roomList_ = unknownCast<ListParam>(params.addList("roomList", kRoomList));
  IParameter* name = params.addString("venueName", kVenueName);
  // Storable, so that the name travels with the parameters that save and load hand to the
  // container.
  if (name) name->setFlag(ParamFlags::kStorable, true);
  params.addCommand(kCategory, "New", "newRoom", 0);
  params.addCommand(kCategory, "Load", "loadRoom", 0);
  params.addCommand(kCategory, "Save", "saveRoom", 0);
  // This command carries the group's own name and no room id, which onCloseRoom takes to mean the
  // active room.
  params.addCommand(kCategory, "Close", kCloseRoomGroup, 0);
  params.addCommand(kCategory, "Mono", "configureRoom", 0);
}

Venue::~Venue() {
  // Others may still hold a room after the venue is gone, so each must forget this observer first.
  for (int32_t i = 0, n = countRooms(); i < n; ++i)
    if (SpeakerRoom* room = roomAt(i)) room->removeObserver(asObserver());
  disconnectNetwork();
  if (roomView_) removeObserverOf(roomView_, asObserver());
  roomView_ = nullptr;
  // The speaker list may keep the filter a while longer: it must not reach
  // back into a venue that is gone.
  if (networkFilter_) networkFilter_->setVenue(nullptr);
  VenueRooms::withdraw(this);
}

// --- rooms ----------------------------------------------------------------------

int32_t Venue::countRooms() const { return roomList_ ? roomList_->countEntries() : 0; }

SpeakerRoom* Venue::roomAt(int32_t index) const { return roomOfEntry(roomList_, index); }

Object* Venue::getRoomAt(int32_t index) const { return roomAt(index); }

SpeakerRoom* Venue::getActiveRoom() const {
  if (!roomList_ || roomList_->countEntries() == 0) return nullptr;
  Variant value;
  roomList_->getValue(value);
  int32_t index = 0;
  // A value that is not a number leaves index 0, the first room; an index past the end gives null
  // through roomAt.
  if (value.isInt() || value.isFloat()) index = static_cast<int32_t>(value.asInt());
  return roomAt(index);
}

int32_t Venue::indexOfRoom(const SpeakerRoom* room) const {
  for (int32_t i = 0, n = countRooms(); room && i < n; ++i)
    if (roomAt(i) == room) return i;
  return -1;
}

// Makes room the only active one among the venue's rooms. The others are switched off first, then
// the canvas is given the room before it becomes active, and the signals go out last, when the
// list value and the services already agree. Null is ignored.
void Venue::setActiveRoom(SpeakerRoom* room) {
  if (!room) return;
  // The calls below reach observers and services, so the room is held until the last signal is
  // sent.
  ObjectReference<SpeakerRoom> keep(room);
  for (int32_t i = 0, n = countRooms(); i < n; ++i)
    if (SpeakerRoom* other = roomAt(i); other && other != room && other->isActive()) other->setActive(false);
  if (roomView_) roomView_->setRoom(room);
  room->setActive(true);
  const int32_t index = indexOfRoom(room);
  // Written without notification, so that the choice made here does not return through
  // paramChanged.
  if (roomList_ && index >= 0) roomList_->setValue(Variant(index), false);
  // The group editor shows the active room's group settings.
  if (VenueServices* services = VenueServices::get()) services->roomActivated(room);
  signalPlain("propertyChanged");
  if (networkFilter_) networkFilter_->signalFilterChanged();
  // The venue observes its own rooms, so this message also comes back to notify, which refreshes
  // the room list.
  Message configured{CString(SpeakerRoom::kRoomConfigured)};
  room->signal(configured);
}

void Venue::ensureActiveRoom() {
  // A fresh room is the first entry when the list was empty, so the second lookup finds it.
  if (!getActiveRoom()) (void)newRoom(false);
  setActiveRoom(getActiveRoom());
}

// Gives the new room its title and default group before it is added, so observers of the list do
// not meet a half-built room. Returns null when the list refuses it; the pointer returned is lent.
SpeakerRoom* Venue::newRoom(bool activate) {
  auto room = makeObject<SpeakerRoom>();
  if (!room) return nullptr;
  room->setTitle(String(SpeakerRoom::kNewGroupTitle));
  room->resetGroups();
  if (!addRoom(room.get())) return nullptr;
  if (activate) setActiveRoom(room.get());
  return room.get();  // the list holds it
}

// Adds the close command and the list entry as a pair, both at the end, so that index i means the
// same room in both. closeRoom depends on this order. False leaves the list and the group as they
// were, apart from a possibly new, empty group.
bool Venue::addRoom(SpeakerRoom* room) {
  // No more rooms than a venue file may bring back.
  if (!room || !roomList_ || countRooms() >= kMaxRooms) return false;
  ParamContainer& params = getParams();
  auto close = makeObject<CommandParam>(asciiName(room->getRoomID()), CString(kCategory), CString("Close"));
  ParamGroup* group = params.findGroup(CString(kCloseRoomGroup));
  if (!group) group = params.addGroup(CString(kCloseRoomGroup));
  if (!close || !group) return false;
  close->setController(asParameterController(), 0);
  if (!group->append(close.get())) return false;
  Variant entry;
  entry.setObject(static_cast<IObject*>(room));
  entry.share();
  // The count before and after tells whether the append took effect. If it did not, the close
  // command is taken out again, or later indices would point at the wrong command.
  const int32_t before = roomList_->countEntries();
  roomList_->appendValue(entry);
  if (roomList_->countEntries() == before) {
    if (group->remove(close.get())) close->release();  // the group's reference
    return false;
  }
  room->addObserver(asObserver());
  signalPlain("propertyChanged");
  markModified();
  return true;
}

// Takes a room out of the venue with its close command, and activates the first remaining room if
// it was the active one. notify only governs the final "propertyChanged"; activating another room
// signals regardless.
void Venue::closeRoom(SpeakerRoom* room, bool notify) {
  if (!room) return;
  ObjectReference<SpeakerRoom> keep(room);
  // Read before the entry is removed, because afterwards the list value may stand for a different
  // room.
  const SpeakerRoom* active = getActiveRoom();
  const int32_t index = indexOfRoom(room);
  if (index < 0) return;  // not one of this venue's rooms
  if (ParamGroup* group = getParams().findGroup(CString(kCloseRoomGroup)); group && index < group->parameters.count()) {
    IParameter* close = group->parameters.at(index);
    if (group->remove(close)) close->release();
  }
  room->removeObserver(asObserver());
  if (roomList_) {
    // Removing an entry before the active one shifts the active one down: the
    // list's value follows it, so the same room stays active.
    Variant value;
    roomList_->getValue(value);
    const int32_t selected = static_cast<int32_t>(value.asInt());
    roomList_->removeAt(index);
    // With rooms A, B, C and C active (value 2), closing A leaves B, C and the value becomes 1,
    // still C. Closing C itself leaves the value alone here; the activation below sets it.
    if (index < selected) roomList_->setValue(Variant(selected - 1), false);
  }
  // While the application quits, no other room is activated and the venue is not marked as
  // changed.
  if (GetGUI() && GetGUI()->isQuitting(0)) return;
  if (room == active && countRooms() > 0) setActiveRoom(roomAt(0));
  if (notify) signalPlain("propertyChanged");
  markModified();
}

// Counts without taking anything from the queue, so load can still read it from the start. The
// first entry that is missing or no object ends the count; an object of another class is passed
// over without being counted.
int32_t Venue::countStoredRooms(const Attributes& venue) {
  AttributeQueue* queue = venue.getQueue(CString("rooms"));
  int32_t rooms = 0;
  for (int32_t i = 0, n = queue ? queue->count() : 0; i < n && rooms < INT32_MAX; ++i) {
    Attribute* entry = queue->getEntry(i);
    if (!entry || !entry->getValue().isObject()) break;
    if (unknownCast<Attributes>(entry->getValue().asObject())) ++rooms;
  }
  return rooms;
}

// Stamps the time of the change and tells the services. A stamp of 0 stands for unchanged, which
// initialize and load restore at their end.
void Venue::markModified() {
  modifiedTicks_ = SystemClock::now();
  if (VenueServices* services = VenueServices::get()) services->venueChanged();
}

void Venue::closeAllRooms() {
  // Each pass removes the entry at index 0, so the loop ends. Closing the active room activates
  // the next one in turn until the list is empty.
  while (countRooms() > 0) {
    SpeakerRoom* first = roomAt(0);
    if (!first) {
      roomList_->removeAt(0);  // an entry that is no room goes too
      continue;
    }
    closeRoom(first, true);
  }
}

int32_t Venue::countPositions() const {
  int32_t count = 0;
  for (int32_t i = 0, n = countRooms(); i < n; ++i)
    if (SpeakerRoom* room = roomAt(i)) count += room->countPositions();
  return count;
}

SpeakerRoom* Venue::findRoomForItem(SpeakerNetworkItem* item) const {
  // An item without a description is not looked up by its speaker id, here or in onNetworkMessage.
  if (!item || !item->getDescription()) return nullptr;
  const String& id = item->getSpeakerId();
  for (int32_t i = 0, n = countRooms(); i < n; ++i)
    if (SpeakerRoom* room = roomAt(i); room && room->findPosition(id)) return room;
  return nullptr;
}

SpeakerRoom* Venue::findRoomForSpeaker(SpeakerComponent* speaker) const {
  // Only looks at an existing manager; without one, or without an item for the speaker, the null
  // item leads to a null room.
  SpeakerNetworkManager* manager = SpeakerNetworkManager::peekInstance();
  SpeakerNetworkItem* item = manager && speaker ? manager->findItemForSpeaker(speaker) : nullptr;
  return findRoomForItem(item);
}

// --- name -----------------------------------------------------------------------

String Venue::getVenueName() const {
  Variant value;
  if (IParameter* name = getParams().findParameterByTag(kVenueName)) name->getValue(value);
  return value.isString() ? value.asString() : String();
}

void Venue::setVenueName(const String& name) {
  if (IParameter* p = getParams().findParameterByTag(kVenueName)) p->setValue(Variant(name), true);
}

// Puts the venue's own parameters back to their defaults without notification. The rooms stay in
// the list, but each loses its groups and gets the single default one.
void Venue::resetToDefaults() {
  ParamContainer& params = getParams();
  for (int32_t i = 0, n = params.countParameters(); i < n; ++i) {
    IParameter* p = params.getParameterAt(i);
    Variant value;
    p->getDefault(value);
    p->setValue(value, false);
  }
  for (int32_t i = 0, n = countRooms(); i < n; ++i)
    if (SpeakerRoom* room = roomAt(i)) room->resetGroups();
}

// --- network ----------------------------------------------------------------------

void Venue::connectNetwork() {
  // Drops an earlier link first, so a repeated call does not leave the venue observing twice.
  disconnectNetwork();
  // The list start-up made, if any: a venue never makes one.
  network_ = SpeakerNetworkManager::peekInstance();
  if (network_) addObserverOf(network_->asSubject(), asObserver());
}

void Venue::disconnectNetwork() {
  if (network_) removeObserverOf(network_->asSubject(), asObserver());
  network_ = nullptr;
}

// Binds an arriving item to the position holding its speaker id, or empties that position when the
// item leaves. Only the first room with a match is updated. Once the network list reports its
// destruction, the pointer is cleared and nothing else is done.
void Venue::onNetworkMessage(IMessage& message) {
  if (messageHasId(message, Signals::kDestroyed)) {
    disconnectNetwork();
    return;
  }
  const bool added = messageHasId(message, "itemAdded");
  if (!added && !messageHasId(message, "itemRemoved")) return;
  auto* item = message.getArgCount() > 0 ? unknownCast<SpeakerNetworkItem>(message.getArg(0).asObject()) : nullptr;
  if (!item || !item->getDescription()) return;
  // The handling below clears references to the item, so it is held until its id is no longer
  // needed.
  ObjectReference<SpeakerNetworkItem> keep(item);
  if (added) item->setSelected(false, false);
  const String& id = item->getSpeakerId();
  for (int32_t i = 0, n = countRooms(); i < n; ++i) {
    SpeakerRoom* room = roomAt(i);
    SpeakerPosition* position = room ? room->findPosition(id) : nullptr;
    if (!position) continue;
    ObjectReference<SpeakerRoom> keepRoom(room);
    // A leaving speaker's pending group join must not outlive it.
    if (!added) room->detachSpeaker(item);
    position->setSpeaker(added ? item : nullptr, true);
    room->updateRoomState();
    break;
  }
}

// --- Component ------------------------------------------------------------------------

tresult Venue::initialize(IUnknown* context) {
  // The network link comes first because the filter is set on it a few steps later.
  connectNetwork();
  auto filter = makeObject<VenueNetworkFilter>(this);
  // An earlier filter may still be held by the speaker list, so it loses its venue before the new
  // one takes its place.
  if (networkFilter_) networkFilter_->setVenue(nullptr);
  networkFilter_ = filter;
  if (network_) network_->setFilter(networkFilter_.get());
  venueID_ = UID::createString();
  closeAllRooms();
  (void)newRoom(false);
  // Closing the old rooms and adding the new one have both marked the venue as modified; a fresh
  // venue starts unmodified.
  modifiedTicks_ = 0;
  return Component::initialize(context);
}

tresult Venue::terminate() {
  closeAllRooms();
  // The filter is removed only if it is still this venue's: another venue may have set its own in
  // the meantime, and that one must stay.
  if (network_ && networkFilter_ && network_->getCollection()->getFilter() == networkFilter_.get())
    network_->setFilter(nullptr);
  disconnectNetwork();
  return Component::terminate();
}

bool Venue::save(Storage& storage) const {
  Attributes& a = storage.getAttributes();
  (void)getParams().save(storage);
  saveChildren(storage);
  saveIdentity(storage);
  a.setString("venueID", venueID_);
  // A venue without a title is stored under its component name, so the file has a title to show.
  a.setString("title", getTitle().isEmpty() ? getName() : getTitle());
  ObjectArray rooms;
  for (int32_t i = 0, n = countRooms(); i < n; ++i)
    if (SpeakerRoom* room = roomAt(i)) (void)rooms.add(room);  // lent: the array does not own them
  // A room that cannot be saved fails the save: a file without it must not
  // replace the one that has it.
  return a.saveObjects("rooms", &rooms);
}

// Replaces the whole content of the venue with the stored one. A file with too many rooms is
// refused before anything is changed; after that point the load returns true, even if single rooms
// came back incomplete.
bool Venue::load(const Storage& storage) {
  Attributes& a = storage.getAttributes();
  // Loading part of such a venue would lose the rest at the next save.
  if (countStoredRooms(a) > kMaxRooms) return false;
  (void)getParams().load(storage);
  loadChildren(storage, false);
  loadIdentity(storage);
  venueID_ = a.getString(CString("venueID"));
  setTitle(a.getString(CString("title")));
  closeAllRooms();

  // Rooms are made one by one so that a damaged entry or an endless list
  // costs only what it holds: what loaded before is kept.
  if (a.getQueue(CString("rooms"))) {
    for (int32_t count = 0; count < kMaxRooms; ++count) {
      // Takes the next entry off the queue; null means the end or an entry that cannot be read,
      // and stops the loop.
      ObjectReference<Object> room = a.unqueueObject("rooms", &Attributes::kClassInfo);
      if (!room) break;
      auto made = makeObject<SpeakerRoom>();
      Storage roomStorage(*static_cast<Attributes*>(room.get()));
      (void)made->load(roomStorage);
      (void)addRoom(made.get());
    }
  }
  // A file without usable rooms still gives a venue with one room, so there is a room to activate
  // on the next line.
  if (countRooms() == 0) (void)newRoom(false);
  setActiveRoom(roomAt(0));
  // Adding, closing and activating rooms above count as changes. Both the venue's stamp and the
  // rooms' layout ticks are cleared, so that opening a file does not look like an edit to the next
  // autosave.
  modifiedTicks_ = 0;
  for (int32_t i = 0, n = countRooms(); i < n; ++i)
    if (SpeakerRoom* room = roomAt(i)) room->setLastLayoutTicks(0);
  return true;
}

void Venue::signalPlain(const char* id) {
  Message message{CString(id)};
  signal(message);
}

// Sorts messages by sender: the network list first, then the canvas, and whatever is left is
// treated as coming from a room. The first two return early, so their messages do not reach the
// filter or the venue's observers from here.
void Venue::notify(ISubject* subject, IMessage& message) {
  if (network_ && subject == network_->asSubject()) {
    onNetworkMessage(message);
    return;
  }
  // The canvas is held by another interface, so its subject is queried before the pointers are
  // compared.
  if (roomView_ && subject == queryReference<ISubject>(roomView_).get()) {
    if (messageHasId(message, Signals::kDestroyed)) {
      // The canvas is lent, so the pointer must be cleared when it goes; setActiveRoom would
      // otherwise call into it.
      removeObserverOf(roomView_, asObserver());
      roomView_ = nullptr;
    }
    return;
  }
  if (messageHasId(message, SpeakerRoom::kRoomConfigured)) {
    if (roomList_) roomList_->signalChanged();
    signalPlain("propertyChanged");
    return;
  }
  if (subject && networkFilter_) networkFilter_->signalFilterChanged();
  // A room that changed may have gained or lost speakers: the venue's
  // counts follow.
  if (subject && messageHasId(message, Signals::kChanged)) signalPlain(Signals::kChanged);
}

bool Venue::getProperty(Variant& value, const CString& name) {
  if (name == "isConfigured") {
    value = true;
    return true;
  }
  if (name == "numRooms") {
    value = Variant(countRooms());
    return true;
  }
  if (name == "hasRooms") {
    value = countRooms() > 0;
    return true;
  }
  return Component::getProperty(value, name);
}

// Resolves "activeRoom" and indexed names, and leaves other names to Component. "room[2]" gives
// the digits "2" and so the third room; "room[" without a digit gives null. Reading stops at the
// first character that is no digit, so the closing bracket is not required.
ObjectNode* Venue::findChild(const String& name) const {
  if (name == String("activeRoom")) return getActiveRoom();
  const String prefix("room[");
  if (name.find(prefix) == 0) {
    std::string digits;
    for (int32_t i = prefix.length(); i < name.length() && name.charAt(i) >= '0' && name.charAt(i) <= '9'; ++i)
      if (digits.size() < 9) digits += static_cast<char>(name.charAt(i));
    return digits.empty() ? nullptr : roomAt(std::atoi(digits.c_str()));
  }
  return Component::findChild(name);
}

bool Venue::paramChanged(IParameter* parameter) {
  // The list already holds the newly chosen index, so getActiveRoom returns the new room and
  // setActiveRoom carries out the switch.
  if (parameter && parameter->getTag() == kRoomList) setActiveRoom(getActiveRoom());
  return true;
}

// Makes the canvas form and shows the active room in it. An empty bounds keeps the form's own
// size. A form whose control is no canvas is returned as it is, and the venue does not follow it.
IUnknown* Venue::createView(const CString& name, const Variant& data, const Rect& bounds) {
  (void)data;
  if (name != kRoomView) return nullptr;
  // The canvas is the form the room views entered under this name.
  NativeView* view = FormFactory::instance().createForm(name.str());
  if (!view) return nullptr;
  if (bounds.getWidth() > 0 && bounds.getHeight() > 0) view->setSize(bounds);
  auto canvas = queryReference<IRoomCanvas>(view->getUserControl());
  if (!canvas) return static_cast<INativeView*>(view);
  if (SpeakerRoom* room = getActiveRoom()) canvas->setRoom(room);
  // The venue keeps the newest canvas, until it goes.
  if (roomView_) removeObserverOf(roomView_, asObserver());
  roomView_ = canvas.get();  // lent: the native view holds the canvas
  // Observed so that notify learns of the canvas's destruction and clears the lent pointer.
  addObserverOf(roomView_, asObserver());
  return static_cast<INativeView*>(view);
}

bool Venue::checkCommandCategory(const CString& category) const {
  return category == kCategory || Component::checkCommandCategory(category);
}

// A command of this category that its handler declines, or whose name is not listed, goes on to
// Component. The handlers also answer checkOnly calls, which ask whether a command is available
// and must change nothing.
bool Venue::interpretCommand(const CommandMsg& command) {
  if (std::strcmp(command.category.str(), kCategory) == 0) {
    const char* name = command.name.str();
    bool handled = false;
    if (std::strcmp(name, "New") == 0)
      handled = onNewRoom(command);
    else if (std::strcmp(name, "Save") == 0)
      handled = onSaveRoom(command);
    else if (std::strcmp(name, "Close") == 0)
      handled = onCloseRoom(command);
    else if (std::strcmp(name, "Mono") == 0)
      handled = onConfigureRoom(command);
    if (handled) return true;
  }
  return Component::interpretCommand(command);
}

bool Venue::onNewRoom(const CommandMsg& command) {
  if (!command.checkOnly) (void)newRoom(true);
  return true;
}

bool Venue::onSaveRoom(const CommandMsg&) { return getActiveRoom() != nullptr; }

// Finds the room from the parameter that sent the command: a close command named after a room id
// means that room, while the general one, or a sender that is no parameter, means the active room.
// An id that matches no room closes nothing.
bool Venue::onCloseRoom(const CommandMsg& command) {
  if (command.checkOnly) return true;
  SpeakerRoom* room = getActiveRoom();
  if (auto parameter = queryReference<IParameter>(command.invoker)) {
    const CString& name = parameter->getName();
    if (!(name == kCloseRoomGroup)) {
      room = nullptr;
      for (int32_t i = 0, n = countRooms(); i < n && !room; ++i)
        if (SpeakerRoom* r = roomAt(i); r && asciiName(r->getRoomID()) == name) room = r;
    }
  }
  if (room) {
    // The question runs the loop: the room is held, and may be gone from
    // the venue by the time it is answered.
    ObjectReference<SpeakerRoom> keep(room);
    if (!confirmClose(*room)) return true;
    // The count is taken before closing, so the last room goes without the final
    // "propertyChanged"; the venue page is handled below instead.
    closeRoom(room, countRooms() > 1);
  }
  // With rooms left, the active one is activated again so that the canvas and services match the
  // list; with none left, the services are told through showVenuePage.
  if (countRooms() > 0)
    setActiveRoom(getActiveRoom());
  else if (VenueServices* services = VenueServices::get())
    services->showVenuePage(false);
  return true;
}

// Asks before a room with positions is closed, and returns true when closing may go on. If no
// alert can be made the answer is no, so the room stays.
bool Venue::confirmClose(const SpeakerRoom& room) const {
  // An empty room holds nothing worth a question; a placed speaker's room
  // holds the group settings tuned for it, which closing throws away.
  const int32_t speakers = room.countPositions();
  if (speakers < 1) return true;
  ObjectReference<IAlert> alert = createAlert();
  if (!alert) return false;
  // For a room "Hall" with one position this reads: Close room "Hall" with 1 speaker? Its group
  // settings are lost.
  String text("Close room \"");
  text.append(room.getTitle());
  text.append(String(("\" with " + std::to_string(speakers) + (speakers == 1 ? " speaker" : " speakers") +
                      "? Its group settings are lost.")
                         .c_str()));
  alert->setQuestion(text.data(), AlertKind::kPlain);
  // Button 0 is the consent. The index is looked up again because the room may have left the venue
  // while the alert was open.
  return alert->run() == 0 && indexOfRoom(&room) >= 0;
}

bool Venue::onConfigureRoom(const CommandMsg& command) {
  if (command.checkOnly) return true;
  // The page needs a room to show, so one is made and activated first if there is none.
  if (!getActiveRoom()) (void)newRoom(true);
  if (VenueServices* services = VenueServices::get()) services->showVenuePage(true);
  return true;
}
