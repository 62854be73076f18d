#pragma once

#include <cstdint>

#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "params/components/component.h"
#include "rooms/model/venuerooms.h"

class Attributes;
class IRoomCanvas;
class ListParam;
class SpeakerComponent;
class SpeakerNetworkItem;
class SpeakerNetworkManager;
class SpeakerRoom;
class VenueNetworkFilter;

/// One installation: an ordered list of rooms (the entries of "roomList",
/// whose value is the active room's index), the venue's name ("venueName")
/// and identifier. It keeps its rooms in step with the speakers that come
/// and go, supplies the speaker list's filter (only speakers no room holds
/// are listed), and reads and writes the venue level of a venue file.
///
/// Commands (category "File"): "New" (a new active room), "Save" (enabled
/// while a room is active), "Close" (the active room, or the room a
/// per-room close command "@closeRoom[$i]" names; a room that holds
/// speakers only once the user agreed), "Mono" (make sure a room
/// is active and show the venue page). Properties "isConfigured",
/// "numRooms", "hasRooms"; nodes "activeRoom" and "room[<n>]".
///
/// Owns its rooms (through "roomList"), its filter (the speaker list keeps
/// a reference of its own while it shows it) and its observer links; the
/// speaker network manager (the one start-up made) and the room canvas are
/// lent and observed. What it asks of the venue files and the inspectors
/// goes through VenueServices. A venue made for a short task is loaded
/// without initialize: it has no filter and no link to the network. GUI
/// thread only.
class Venue : public Component, public VenueRooms {
  DECLARE_CLASS_ABSTRACT(Venue, Component)
 public:
  /// Parameter tags.
  enum Tags : int32_t { kRoomList = 100, kVenueName = 102 };
  static constexpr const char* kComponentName = "Venue";
  /// The view createView makes: the active room's canvas, the form entered
  /// under this name with the FormFactory (an IRoomCanvas).
  static constexpr const char* kRoomView = "RoomEditView";
  /// The group of the per-room close commands, one a room in order.
  static constexpr const char* kCloseRoomGroup = "closeRoom";

  /// The parameters and commands, a new identifier, no room, no filter.
  Venue();
  /// Stops observing the rooms, the network and the view; the filter
  /// forgets this venue.
  ~Venue() override;

  // --- rooms ---
  int32_t countRooms() const override;
  /// The entry at index when it is a room (lent), else null.
  SpeakerRoom* roomAt(int32_t index) const;
  Object* getRoomAt(int32_t index) const override;
  /// The room at the value of "roomList" (lent), or null without rooms.
  SpeakerRoom* getActiveRoom() const override;
  /// Deactivates the others, activates room and selects it in "roomList"
  /// (without the controller). Null does nothing.
  void setActiveRoom(SpeakerRoom* room);
  /// A new room when none is active, then (re)activates the active room.
  void ensureActiveRoom();
  /// A new room titled "New Group..." with one "Tops" group, appended
  /// (lent; the venue owns it); activated with activate. Null when it could
  /// not be added.
  SpeakerRoom* newRoom(bool activate);
  /// Appends room (retained) with its close command; it is not activated.
  /// False for null, when the venue has kMaxRooms rooms already or when the
  /// list cannot take it.
  bool addRoom(SpeakerRoom* room);
  /// Takes room out (released) with its close command. The active room
  /// stays active; when room was the active one, the first room becomes
  /// active. Null or a room of another venue does nothing.
  void closeRoom(SpeakerRoom* room, bool notify);
  void closeAllRooms();
  /// The index of room in "roomList", or -1.
  int32_t indexOfRoom(const SpeakerRoom* room) const;
  /// The placed speakers of every room.
  int32_t countPositions() const;
  /// The first room that holds item's speaker (lent), or null (also for an
  /// item without server description).
  SpeakerRoom* findRoomForItem(SpeakerNetworkItem* item) const;
  /// The first room that holds the speaker of this component (lent), or
  /// null.
  SpeakerRoom* findRoomForSpeaker(SpeakerComponent* speaker) const;

  // --- name, identifier, changes ---
  String getVenueName() const;
  /// "venueName" := name, with update.
  void setVenueName(const String& name);
  const String& getVenueID() const { return venueID_; }
  /// The filter (lent), or null before initialize.
  VenueNetworkFilter* getNetworkFilter() const { return networkFilter_.get(); }
  /// Ticks (SystemClock) of the last added or closed room; 0 after load or
  /// initialize.
  int64_t getModifiedTicks() const { return modifiedTicks_; }

  /// Back to defaults without the controller ("venueName" empty,
  /// "roomList" 0), then every room's groups reset.
  void resetToDefaults();

  // --- Component ---
  /// Links to the network (when start-up made the speaker network manager),
  /// a new filter installed on the speaker list, a new identifier, one new
  /// room (not activated), no change.
  tresult initialize(IUnknown* context) override;
  /// Closes every room, takes the filter off the speaker list, leaves the
  /// network.
  tresult terminate() override;
  /// The venue level of a venue file: "venueName", "name", "uniqueID",
  /// "venueID", "title", "rooms". False when a room cannot be saved.
  [[nodiscard]] bool save(Storage& storage) const override;
  /// Replaces the rooms by the stored ones (one new room when there are
  /// none), activates the first; no change recorded. True; false (nothing
  /// changed) for more than kMaxRooms rooms.
  [[nodiscard]] bool load(const Storage& storage) override;
  void notify(ISubject* subject, IMessage& message) override;
  bool getProperty(Variant& value, const CString& name) override;
  ObjectNode* findChild(const String& name) const override;
  bool paramChanged(IParameter* parameter) override;
  /// kRoomView: the form of that name (its native view, count 1 for the
  /// caller) sized to bounds when they are not empty; a canvas among them
  /// shows the active room and follows it while it is the newest one. Null
  /// for other names or when no such form is entered.
  [[nodiscard]] IUnknown* createView(const CString& name, const Variant& data, const Rect& bounds) override;
  bool checkCommandCategory(const CString& category) const override;
  bool interpretCommand(const CommandMsg& command) override;
  using Component::interpretCommand;

  /// The most rooms a venue holds: a venue file with more is not loaded,
  /// and no room is added beyond it.
  static constexpr int32_t kMaxRooms = 1000;

  /// How many entries of a venue's attributes load as rooms: the entries of
  /// "rooms" up to the first that is no object, counting attribute lists.
  [[nodiscard]] static int32_t countStoredRooms(const Attributes& venue);

  /// Adds the venue's command rows to the static command list.
  static void registerCommands();

 private:
  /// Stamps a change of the venue for the next autosave.
  void markModified();
  bool onNewRoom(const CommandMsg& command);
  bool onSaveRoom(const CommandMsg& command);
  /// A close of room that the user asked for: true at once for a room
  /// without speakers; else the question that names the room and its
  /// speakers, true for its Yes while room is still one of the venue's.
  bool confirmClose(const SpeakerRoom& room) const;
  bool onCloseRoom(const CommandMsg& command);
  bool onConfigureRoom(const CommandMsg& command);
  void onNetworkMessage(IMessage& message);
  void connectNetwork();
  void disconnectNetwork();
  void signalPlain(const char* id);
  ListParam* roomList() const { return roomList_; }

  String venueID_;
  ObjectReference<VenueNetworkFilter> networkFilter_;
  ListParam* roomList_ = nullptr;             // lent: own parameter
  IRoomCanvas* roomView_ = nullptr;           // lent, observed until "destroyed"
  SpeakerNetworkManager* network_ = nullptr;  // lent, observed
  int64_t modifiedTicks_ = 0;
};
