#pragma once

#include <cstdint>

#include "appshell/timers/idletimer.h"
#include "core/object/objectreference.h"
#include "core/object/singleton.h"
#include "core/text/string.h"
#include "params/components/component.h"
#include "params/components/runtimeenvironment.h"
#include "persistence/urls/url.h"
#include "speakers/wifi/venuelistfiltersource.h"

class Venue;
class VenueCacheItem;
class VenueHistoryItem;
class VenueHistoryItemCollection;

/// The venues of the installation: the current venue (one Venue object that
/// new and opened venues are loaded into), the start page ("showVenue" 0,
/// the list of stored venues) and the venue page (1), one venue file per
/// venue in "Venues" and its summary in "Cache" (both below 'Docs' /
/// "Korvalis" / the application folder), the history list of stored venues
/// ("HistoryList"), autosave kAutosaveMs after a change of the venue (its
/// timer runs only while a change waits, so an idle program sleeps), and
/// creating, opening, renaming and deleting venues.
///
/// A venue file is named after the venue's name and identifier, made a
/// legal single file name, so a name read from a file never writes outside
/// "Venues". Files are replaced whole; a venue or cache file that cannot be
/// written or read is said on the console (and, for an open, in an alert)
/// and the file on disk is kept as it is.
///
/// Parameters: "newVenue" (the command "File"/"New") and "showVenue" (tag
/// 100). Properties "hasHistory", "hasInspectorItem", "isCreatingVenue";
/// nodes "activeVenue" and "inspector".
///
/// One instance per process, a child of the runtime root, which owns it.
/// Owns the current venue, the history (as child) and the item of a venue
/// being created; the inspector item is lent. The current venue is the
/// source of the rooms (VenueRooms) and of the speaker list's venue filter
/// for as long as the manager lives. GUI thread only.
class VenueManager : public Component, public VenueListFilterSource, public Singleton<VenueManager, RootHeld> {
  DECLARE_CLASS_ABSTRACT(VenueManager, Component)
 public:
  static constexpr const char* kName = "VenueManager";
  static constexpr const char* kNewVenueName = "My New Venue";
  static constexpr const char* kVenueExtension = "venue";
  static constexpr const char* kCacheExtension = "cache";
  static constexpr int64_t kAutosaveMs = 3000;
  enum Tags : int32_t { kShowVenue = 100 };

  // instance() and peekInstance(): the process-wide one, a child of the
  // runtime root (Singleton).

  /// The folders, the history, a new initialized venue with empty name and
  /// one room; the start page.
  VenueManager();
  ~VenueManager() override;

  /// The current venue (lent; never null).
  Venue* getActiveVenue() const { return currentVenue_.get(); }
  /// The history list (lent; never null).
  VenueHistoryItemCollection* getHistory() const { return history_; }
  const Url& getVenuesFolder() const { return venuesFolder_; }
  const Url& getCacheFolder() const { return cacheFolder_; }
  VenueHistoryItem* getInspectorItem() const { return inspectorItem_; }
  VenueHistoryItem* getCreatingItem() const { return creatingItem_.get(); }

  // --- pages ---
  bool isShowingVenue() const;
  /// Clears the inspector item, then "showVenue" := on with update.
  void setShowVenue(bool on);
  /// Stores item (lent) and signals "propertyChanged".
  void setInspectorItem(VenueHistoryItem* item);

  // --- files ---
  /// The venue file of venue: "Venues" / "<name>_<id>.venue", the name part
  /// made a legal single file name. A name too long for the file name is cut
  /// (never inside a character); the identifier stays whole.
  Url venueUrl(const Venue& venue) const;
  /// The venue file for a name and identifier.
  Url venueUrlFor(const String& name, const String& id) const;
  /// The cache file of a venue file: "Cache" / "<file name>.venue.cache".
  Url cacheUrl(const Url& venueFile) const;
  /// Writes venue to url and then its summary to the cache file of url
  /// (unless force is clear and the venue is an untouched new one: then
  /// nothing). False, said on the console, when a file could not be written;
  /// the old file is then whole, and a venue file that could not be written
  /// gets no new summary.
  bool saveVenue(const Url& url, Venue& venue, bool force);
  /// Loads object from the venue file url; false (object unchanged) when it
  /// cannot be read.
  bool loadVenueFile(Object& object, const Url& url);
  /// The summary of the venue file url: its cache file, else read from the
  /// venue file itself without making a venue; else empty with 0 counts
  /// and false.
  bool loadCacheItem(VenueCacheItem& item, const Url& url) const;
  /// No room, or one room without speakers named "" or "My New Venue".
  bool isUntouchedNewVenue(const Venue& venue) const;

  // --- venues ---
  /// Saves the current venue (when touched) and lists every venue file.
  void rebuildHistory();
  /// The current venue becomes a new "My New Venue" with one active room.
  void startNewVenue();
  /// Saves the current venue (when touched), makes a new venue named name
  /// with one active room, stores it at once and shows it. False (nothing
  /// done) for an empty name; false, said in an alert, when its file name
  /// is taken: the other file stays and the current venue is a new
  /// untouched one.
  bool createVenue(const String& name);
  /// Removes item's venue and cache files (a new venue first replaces the
  /// current one when it is that venue) and rebuilds the history.
  void deleteVenue(VenueHistoryItem* item);
  /// Loads item's venue into the current venue and shows the venue page.
  /// False, said on the console and in an alert, when the file cannot be
  /// read or holds more than Venue::kMaxRooms rooms: the current venue and
  /// the page stay as they were.
  bool openVenue(VenueHistoryItem* item);
  /// The autosave tick: saves the current venue (while it is shown) when it
  /// changed since the last tick (venue, room layouts, user changes of its
  /// speakers).
  void autosave();
  /// Something autosave looks at changed: the manager that runs autosave
  /// (the one initialized last, until it terminates) arms its timer, which
  /// fires once kAutosaveMs later; an armed timer keeps its due time, so a
  /// stream of changes is still saved. Nothing without such a manager.
  static void noteChange();
  /// True while the autosave timer waits to fire.
  bool isAutosaveArmed() const { return autosaveTimer_.isRegistered(); }
  /// Says on the console that url could not be written.
  void reportSaveFailed(const Url& url) const;
  /// Says on the console and in an alert that a rename was refused because
  /// url is another venue's file.
  void reportNameTaken(const Url& url) const;

  // --- VenueListFilterSource ---
  IItemFilter* getVenueListFilter() override;

  // --- Component ---
  bool getProperty(Variant& value, const CString& name) override;
  ObjectNode* findChild(const String& name) const override;
  /// Sweeps the temporary files that killed saves left in "Venues",
  /// "Cache" and "Presets" (see FileReplacer::sweepLeftovers; those older
  /// than an hour), lists the history and takes on autosave (noteChange).
  tresult initialize(IUnknown* context) override;
  /// Stops autosave, saves the current venue, terminates it, empties the
  /// history.
  tresult terminate() override;
  bool paramChanged(IParameter* parameter) override;
  bool checkCommandCategory(const CString& category) const override;
  bool interpretCommand(const CommandMsg& command) override;
  using Component::interpretCommand;

  /// Adds the command rows of the venue classes to the static command list.
  static void registerCommands();

 private:
  class Timer final : public IdleTimer {
   public:
    explicit Timer(VenueManager& owner) : owner_(owner) {}
    tresult queryInterface(const UID& iid, void** out) override;
    int32_t retain() override { return 1; }
    int32_t release() override { return 1; }
    void onTimer() override { owner_.autosave(); }

   private:
    VenueManager& owner_;
  };

  bool onNewVenue(const CommandMsg& command);
  void showVenueChanged(bool on);
  bool writeCache(const Url& venueFile, const VenueCacheItem& item);
  /// Stops the timer and, when this manager runs autosave, gives it up.
  void stopAutosave();

  /// The manager that runs autosave (lent): the one initialized last,
  /// until it terminates or goes; null before and after. noteChange arms
  /// its timer.
  static inline VenueManager* autosaver_ = nullptr;

  Timer autosaveTimer_;
  int64_t lastAutosave_ = 0;                       // tick of the last autosave
  VenueHistoryItemCollection* history_ = nullptr;  // lent: the child
  Url venuesFolder_;
  Url cacheFolder_;
  ObjectReference<Venue> currentVenue_;
  VenueHistoryItem* inspectorItem_ = nullptr;  // lent
  ObjectReference<VenueHistoryItem> creatingItem_;
};
