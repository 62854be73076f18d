/*
 * Keeps a single Venue object as the current venue and moves its content between memory, a venue
 * file and a summary in the cache folder. Making or opening a venue saves what the current one
 * still holds, then resets or loads that same object, so a pointer to it stays good for the
 * manager's life. The history list is read from the folder, not kept in step by hand, so whatever
 * adds or removes a file has to be followed by rebuildHistory. Pages are switched through the
 * "showVenue" parameter: setShowVenue writes it, paramChanged passes it on to showVenueChanged.
 * Autosave compares change stamps with the time of its last tick.
 */
#include "rooms/files/venuemanager.h"

#include <algorithm>
#include <string>

#include "appshell/commands/commandrow.h"
#include "appshell/commands/staticcommandlist.h"
#include "core/attributes/attributes.h"
#include "core/object/translatedstring.h"
#include "core/signals/message.h"
#include "core/storage/storage.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/ialert.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/filelocation.h"
#include "platform/system/files/filereplacer.h"
#include "platform/system/files/ifileutilities.h"
#include "platform/system/kernel/isystem.h"
#include "platform/system/kernel/logger.h"
#include "platform/system/kernel/systemclock.h"
#include "rooms/files/venuecacheitem.h"
#include "rooms/files/venuefile.h"
#include "rooms/files/venuehistoryitem.h"
#include "rooms/files/venuehistoryitemcollection.h"
#include "rooms/inspectors/inspector.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/venue.h"
#include "rooms/model/venuenetworkfilter.h"
#include "speakers/app/userdocumentsfolder.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"

DEFINE_CLASS_ABSTRACT(VenueManager, Component, "VenueManager");

namespace {

// Shared by the command row, the "newVenue" parameter and the two command methods, which compare
// against it; a category spelled differently in one place would not reach onNewVenue.
constexpr const char* kCategory = "File";
const TranslatedString kSaveFailed("Application", "Save file \"%(1)\" failed");
const TranslatedString kOpenFailed("Application", "Load file \"%(1)\" failed: it could not be read");
const TranslatedString kTooManyRooms(
    "Application", "Load file \"%(1)\" failed: it holds more than %(2) rooms, more than a venue may have");
const TranslatedString kNameTaken("Application", "Rename failed: the venue file \"%(1)\" exists already");
const TranslatedString kNewNameTaken("Application", "New venue failed: the venue file \"%(1)\" exists already");

const CommandRow<VenueManager> kManagerCommands[] = {
    {kCategory, "New", nullptr, 0, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, 0, nullptr},
};

/// A file name cut so that the cache file's name, and the name of the
/// temporary file it is written through, still fit the 255 bytes a file
/// name may have.
constexpr size_t kMaxBaseBytes = FileReplacer::kMaxTargetNameBytes - (sizeof(".venue.cache") - 1);
/// Temporary files of saves that were killed are this old at least when
/// they are swept at start (a younger one may be another instance's).
constexpr int kLeftoverSeconds = 3600;

/// text cut to at most bytes, never inside a UTF-8 character.
std::string cutToFit(std::string text, size_t bytes) {
  // Past this return text is longer than bytes, which is what makes reading text[cut] valid in the
  // loop.
  if (text.size() <= bytes) return text;
  // Steps back while the first byte to be dropped is a continuation byte. With "aé" (61 C3 A9) and
  // a limit of 2, text[2] is A9, so cut becomes 1 and the whole "é" goes.
  size_t cut = bytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text;
}

// When no alert can be made the message is dropped here.
void showAlert(const String& message) {
  if (ObjectReference<IAlert> alert = createAlert()) {
    alert->setMessage(message.data(), AlertKind::kError);
    (void)alert->run();
  }
}

// Asked before a new venue is stored, because saving replaces a file of the same name.
bool fileExists(const Url& url) {
  FileLocation location;
  Url::toLocation(url, location);
  return GetFileSystem()->fileExists(location);
}

void sweepLeftovers(const Url& folder) {
  FileLocation location;
  Url::toLocation(folder, location);
  std::string path;
  // A folder without a POSIX path is left unswept.
  if (location.toPosixPath(path)) (void)FileReplacer::sweepLeftovers(path, kLeftoverSeconds);
}

// deleteVenue ignores the result, so a venue that has no cache file is still deleted.
bool removeFile(const Url& url) {
  FileLocation location;
  Url::toLocation(url, location);
  return GetFileSystem()->removeFile(location, 0);
}

}  // namespace

void VenueManager::registerCommands() {
  StaticCommandList::addRows(kManagerCommands);
  Venue::registerCommands();
  VenueHistoryItem::registerCommands();
}

// The timer is a member of the manager and its retain and release count nothing, so an interface
// lent here is good only while the manager lives.
tresult VenueManager::Timer::queryInterface(const UID& iid, void** out) {
  return lendInterface<IIdleTask>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

VenueManager::VenueManager() : Component(String(kName), String()), autosaveTimer_(*this) {
  ParamContainer& params = getParams();
  params.setController(asParameterController());
  params.addCommand(kCategory, "New", "newVenue", 0);
  params.addParam("showVenue", kShowVenue);

  auto history = makeObject<VenueHistoryItemCollection>();
  history->setName(String("HistoryList"));
  // If the child is refused, history_ stays null; this is why rebuildHistory, terminate and
  // getProperty test it.
  if (addChild(history.get())) {
    history_ = history.detach();  // the child's reference
    history_->setManager(this);
    (void)addObject(CString("HistoryList"), history_);
  }

  (void)UserDocumentsFolder::locate(String("Cache"), cacheFolder_);
  (void)UserDocumentsFolder::locate(String("Venues"), venuesFolder_);

  currentVenue_ = makeObject<Venue>();
  (void)currentVenue_->initialize(nullptr);
  currentVenue_->resetToDefaults();
  // Once is enough: later venues are loaded into this same object. It is installed only after the
  // venue is initialized and has its defaults.
  VenueRooms::install(currentVenue_.get());
  VenueListFilterSource::install(this);
}

VenueManager::~VenueManager() {
  // Stopped first, so that no tick can reach the venue released below.
  stopAutosave();
  // Only taken back when it is still this manager, so a source installed since then stays in
  // place.
  if (VenueListFilterSource::get() == this) VenueListFilterSource::install(nullptr);
  VenueRooms::withdraw(currentVenue_.get());
  creatingItem_ = nullptr;
  inspectorItem_ = nullptr;
  currentVenue_ = nullptr;
}

// --- pages ------------------------------------------------------------------------

bool VenueManager::isShowingVenue() const {
  Variant value;
  IParameter* show = getParams().findParameterByTag(kShowVenue);
  // A missing parameter or a value that is not a number counts as the start page. The order
  // matters: getValue fills value before asInt64 reads it.
  return show && show->getValue(value).isNumeric() && value.asInt64() != 0;
}

void VenueManager::setShowVenue(bool on) {
  setInspectorItem(nullptr);
  // The update asked for with true is what leads to paramChanged, where the work of changing the
  // page is done.
  if (IParameter* show = getParams().findParameterByTag(kShowVenue)) show->setValue(Variant(on ? 1 : 0), true);
}

void VenueManager::setInspectorItem(VenueHistoryItem* item) {
  // Stored without a reference, so the item has to be cleared here before it goes away, as
  // deleteVenue does.
  inspectorItem_ = item;
  Message changed{CString("propertyChanged")};
  signal(changed);
}

// --- files --------------------------------------------------------------------------

Url VenueManager::venueUrl(const Venue& venue) const { return venueUrlFor(venue.getVenueName(), venue.getVenueID()); }

Url VenueManager::venueUrlFor(const String& name, const String& id) const {
  // Name and identifier come from venue files: whatever they hold, the file
  // name stays one legal name inside "Venues".
  std::string base = toUtf8(name) + "_" + toUtf8(id);
  IFileUtilities* utilities = GetFileUtilities();
  utilities->makeLegalName(base);
  // kMaxBaseBytes already leaves room for the 12 bytes of ".venue.cache", so the name of the cache
  // file needs no cut of its own.
  if (base.size() > kMaxBaseBytes) {
    // The name is cut, not the identifier: two venues of the same long name
    // still get two files.
    const std::string tail = "_" + toUtf8(id);
    // With a limit of 100 and a tail of 33 bytes, 67 bytes are left for the name. The sizes are
    // unsigned: without std::min a tail longer than the limit would wrap to a huge number instead
    // of leaving 0.
    base = cutToFit(toUtf8(name), kMaxBaseBytes - std::min(tail.size(), kMaxBaseBytes)) + tail;
    // The base was put together again from the raw name and identifier, so the first pass no
    // longer covers it.
    utilities->makeLegalName(base);
    // An identifier too long to keep whole (only a foreign file has one).
    base = cutToFit(std::move(base), kMaxBaseBytes);
    utilities->makeLegalName(base);
  }
  // Added after the cuts so that it is always whole; rebuildHistory recognizes venue files by it.
  // Name "Hall" and identifier "7" give "Hall_7.venue".
  base += ".";
  base += kVenueExtension;
  Url url(venuesFolder_);
  (void)url.descend(String(base.c_str(), TextEncoding::UTF8), UrlType::File);
  return url;
}

// Built on the file name with its extension, so "Hall_7.venue" gives "Hall_7.venue.cache".
// Renaming a venue file therefore changes the name of its cache file too.
Url VenueManager::cacheUrl(const Url& venueFile) const {
  String name;
  venueFile.getName(name, true);
  std::string file = toUtf8(name);
  GetFileUtilities()->makeLegalName(file);
  file += ".";
  file += kCacheExtension;
  Url url(cacheFolder_);
  (void)url.descend(String(file.c_str(), TextEncoding::UTF8), UrlType::File);
  return url;
}

// Console only: an autosave that fails does not interrupt the user with an alert.
void VenueManager::reportSaveFailed(const Url& url) const { (void)VenueFile::report(kSaveFailed, url); }

void VenueManager::reportNameTaken(const Url& url) const { showAlert(VenueFile::report(kNameTaken, url)); }

bool VenueManager::writeCache(const Url& venueFile, const VenueCacheItem& item) {
  const Url cache = cacheUrl(venueFile);
  if (VenueFile::saveObject(cache, item)) return true;
  reportSaveFailed(cache);
  return false;
}

bool VenueManager::saveVenue(const Url& url, Venue& venue, bool force) {
  // A skipped venue counts as success, so true does not prove that a file exists. createVenue and
  // onNewVenue pass force because their venue is still untouched.
  if (!force && isUntouchedNewVenue(venue)) return true;
  // Keeps the venue alive until both files are written.
  ObjectReference<Venue> keep(&venue);
  // The summary follows the venue file: one for a file that was not
  // written would describe what is not on disk.
  if (!VenueFile::saveObject(url, venue)) {
    reportSaveFailed(url);
    return false;
  }
  VenueCacheItem summary;
  summary.name = venue.getVenueName();
  summary.id = venue.getVenueID();
  summary.numSpeakers = venue.countPositions();
  // The field numGroups carries the number of rooms, not of speaker groups.
  summary.numGroups = venue.countRooms();
  // A failure here makes the result false although the venue file itself is already written.
  return writeCache(url, summary);
}

bool VenueManager::loadVenueFile(Object& object, const Url& url) { return VenueFile::loadObject(url, object); }

bool VenueManager::loadCacheItem(VenueCacheItem& item, const Url& url) const {
  VenueCacheItem read;
  // The venue file is read only when the cache file fails, so listing many venues normally costs
  // one small read each.
  const bool readable = VenueFile::loadObject(cacheUrl(url), read) || VenueFile::readSummary(url, read);
  // A failed read may have filled some fields; a fresh item keeps them from reaching the caller.
  if (!readable) read = VenueCacheItem();
  item.name = read.name;
  item.id = read.id;
  item.numSpeakers = read.numSpeakers;
  item.numGroups = read.numGroups;
  return readable;
}

bool VenueManager::isUntouchedNewVenue(const Venue& venue) const {
  // Without rooms the name does not matter: an unforced save skips such a venue.
  if (venue.countRooms() == 0) return true;
  if (venue.countPositions() != 0 || venue.countRooms() > 1) return false;
  const String name = venue.getVenueName();
  // One empty room named "Hall" counts as touched and is saved; the same room under "My New Venue"
  // is not.
  return name.isEmpty() || name == String(kNewVenueName);
}

// --- venues -------------------------------------------------------------------------

void VenueManager::rebuildHistory() {
  (void)saveVenue(venueUrl(*currentVenue_), *currentVenue_, false);
  // The save above runs even without a history list, and before the folder is read, so that a file
  // it writes is listed as well.
  if (!history_) return;
  // Drops the list's hold on its items; a caller that goes on using one needs its own reference,
  // as deleteVenue has.
  history_->removeAllItems();
  FileLocation folder;
  Url::toLocation(venuesFolder_, folder);
  folder.folder = true;
  if (auto files = adoptReference(GetFileSystem()->newIterator(folder, kIterateFiles))) {
    const std::string extension = std::string(".") + kVenueExtension;
    std::string name;
    bool isFolder = false;
    while (files->next(name, isFolder)) {
      // The length test skips a file named just ".venue" and keeps the subtraction from wrapping.
      // "Hall_7.venue" has 12 bytes, so its last 6 are compared. The comparison is exact:
      // "Hall.VENUE" is not listed.
      if (isFolder || name.size() <= extension.size() ||
          name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        continue;
      Url url(venuesFolder_);
      (void)url.descend(String(name.c_str(), TextEncoding::UTF8), UrlType::File);
      auto item = makeObject<VenueHistoryItem>(*this, url);
      (void)history_->addItem(item.get());
    }
  }
  Message changed{CString("propertyChanged")};
  signal(changed);
}

// Saves nothing itself: callers first store what has to be kept. deleteVenue does not, since there
// the old content is meant to go.
void VenueManager::startNewVenue() {
  (void)currentVenue_->initialize(nullptr);
  currentVenue_->resetToDefaults();
  currentVenue_->setVenueName(String(kNewVenueName));
  currentVenue_->ensureActiveRoom();
}

bool VenueManager::createVenue(const String& name) {
  if (name.isEmpty()) return false;
  (void)saveVenue(venueUrl(*currentVenue_), *currentVenue_, false);
  startNewVenue();
  // Has to come before venueUrl, which builds the file name from it.
  currentVenue_->setVenueName(name);
  // Named from the start, it is kept even while it is still empty; never
  // over another venue's file.
  const Url url = venueUrl(*currentVenue_);
  if (fileExists(url)) {
    showAlert(VenueFile::report(kNewNameTaken, url));
    // The venue still bears the refused name, and its next save would go over the other venue's
    // file. Reset, it is untouched and unforced saves skip it.
    startNewVenue();
    return false;
  }
  (void)saveVenue(url, *currentVenue_, true);
  // From here it is an ordinary stored venue, which showVenueChanged must not drop when the page
  // is left.
  creatingItem_ = nullptr;
  rebuildHistory();
  setShowVenue(true);
  return true;
}

void VenueManager::deleteVenue(VenueHistoryItem* item) {
  if (!item) return;
  // Clearing creatingItem_ or emptying the history may release the last other reference to item,
  // while its url is still needed.
  ObjectReference<VenueHistoryItem> keep(item);
  if (item == inspectorItem_) setInspectorItem(nullptr);
  // Must happen before rebuildHistory, whose save of the current venue would otherwise write the
  // deleted file again.
  if (item->getUrl().isEqualUrl(venueUrl(*currentVenue_), false)) startNewVenue();
  (void)removeFile(item->getUrl());
  (void)removeFile(cacheUrl(item->getUrl()));
  creatingItem_ = nullptr;
  rebuildHistory();
}

bool VenueManager::openVenue(VenueHistoryItem* item) {
  if (!item) return false;
  ObjectReference<VenueHistoryItem> keep(item);
  if (item == inspectorItem_) setInspectorItem(nullptr);
  auto list = makeObject<Attributes>();
  // Read into a separate list, so the current venue is not touched until the file has proved
  // readable and within the room limit.
  const bool read = VenueFile::readAttributes(item->getUrl(), *list);
  // A venue with more rooms than one may hold is refused whole: loading
  // part of it would lose the rest at the next save.
  if (!read || VenueFile::countRooms(*list) > Venue::kMaxRooms) {
    // The file stays as it is, and the venue page does not show the previous
    // venue as if it were this one.
    const String message = read ? VenueFile::report(kTooManyRooms, item->getUrl(), Venue::kMaxRooms)
                                : VenueFile::report(kOpenFailed, item->getUrl());
    showAlert(message);
    return false;
  }
  // What the current venue changed since the last autosave is kept first.
  if (!item->getUrl().isEqualUrl(venueUrl(*currentVenue_), false))
    (void)saveVenue(venueUrl(*currentVenue_), *currentVenue_, false);
  // Opening the venue that is already current skips the save above, so this load brings back what
  // is on disk.
  Storage storage(*list);
  (void)currentVenue_->load(storage);
  setShowVenue(true);
  return true;
}

void VenueManager::noteChange() {
  // A change at 0 ms sets the save for 3000 ms; another at 2000 ms returns here and does not push
  // it to 5000 ms.
  if (!autosaver_ || autosaver_->autosaveTimer_.isRegistered()) return;
  autosaver_->autosaveTimer_.start(kAutosaveMs);
  autosaver_->autosaveTimer_.setPeriodic(false);
}

void VenueManager::stopAutosave() {
  autosaveTimer_.stop();
  // A manager that a later one has replaced stops only its own timer and leaves the listener to
  // its successor. This also makes the second call, from the destructor after terminate, do
  // nothing more.
  if (autosaver_ != this) return;
  autosaver_ = nullptr;
  SpeakerRootComponent::setUserChangeListener(nullptr);
}

void VenueManager::autosave() {
  // A change at the very tick of the last autosave may have come after it:
  // it counts as not saved.
  const int64_t since = lastAutosave_;
  // Taken before the scan and the save, so a change made while they run is recent for the next
  // tick.
  lastAutosave_ = SystemClock::now();
  if (!isShowingVenue()) return;
  // A stamp of 0 means no change. With since at 5000, stamps 5000 and 5200 are recent and 4999 is
  // not.
  const auto isRecent = [since](int64_t stamp) { return stamp != 0 && stamp >= since; };
  Venue& venue = *currentVenue_;
  bool changed = isRecent(venue.getModifiedTicks());
  for (int32_t i = 0, n = venue.countRooms(); i < n && !changed; ++i) {
    SpeakerRoom* room = venue.roomAt(i);
    if (!room) continue;
    if (isRecent(room->getLastLayoutTicks())) {
      changed = true;
      break;
    }
    const ObjectArray& groups = room->getGroups();
    for (int32_t g = 0, m = groups.count(); g < m && !changed; ++g) {
      auto* group = static_cast<SpeakerGroup*>(groups.at(g));
      // The master group is not searched, so a speaker's change is found only through another
      // group.
      if (group->getType() == kMasterGroup) continue;
      const ObjectArray& positions = group->getPositions();
      for (int32_t p = 0, k = positions.count(); p < k && !changed; ++p) {
        // A position may have no speaker, and a speaker no root; neither counts as a change.
        SpeakerNetworkItem* speaker = static_cast<SpeakerPosition*>(positions.at(p))->getSpeaker();
        SpeakerRootComponent* root = speaker ? speaker->getSpeakerRoot() : nullptr;
        if (root && isRecent(root->getLastUserChange())) changed = true;
      }
    }
  }
  // Not forced, so an untouched new venue still gets no file.
  if (changed) (void)saveVenue(venueUrl(venue), venue, false);
}

IItemFilter* VenueManager::getVenueListFilter() {
  VenueNetworkFilter* filter = currentVenue_ ? currentVenue_->getNetworkFilter() : nullptr;
  return filter;
}

void VenueManager::showVenueChanged(bool on) {
  if (on) {
    // Peeks, so that showing a page does not create the network manager just to set its filter.
    if (SpeakerNetworkManager* network = SpeakerNetworkManager::peekInstance())
      network->setFilter(currentVenue_->getNetworkFilter());
    return;
  }
  // Only the venue made by "Add New Venue" in this run is dropped when it is
  // left untouched; a stored venue that looks untouched stays on disk.
  if (isUntouchedNewVenue(*currentVenue_) && creatingItem_ &&
      creatingItem_->getUrl().isEqualUrl(venueUrl(*currentVenue_), false)) {
    // deleteVenue also clears creatingItem_ and rebuilds the history, which the other branch has
    // to do itself.
    deleteVenue(creatingItem_.get());
  } else {
    creatingItem_ = nullptr;
    rebuildHistory();
  }
  // Asked for only now, because deleteVenue may have put a new venue with another active room in
  // place.
  if (SpeakerRoom* room = currentVenue_->getActiveRoom()) room->closeInspectors();
}

// --- Component ------------------------------------------------------------------------

bool VenueManager::getProperty(Variant& value, const CString& name) {
  if (name == "hasHistory") {
    value = history_ && history_->countItems() > 0;
    return true;
  }
  if (name == "hasInspectorItem") {
    value = inspectorItem_ != nullptr;
    return true;
  }
  if (name == "isCreatingVenue") {
    value = creatingItem_ != nullptr;
    return true;
  }
  return Component::getProperty(value, name);
}

ObjectNode* VenueManager::findChild(const String& name) const {
  if (name == String("activeVenue")) return currentVenue_.get();
  // Without an inspector item this is null at once; the children are not searched for that name.
  if (name == String("inspector")) return inspectorItem_;
  return Component::findChild(name);
}

tresult VenueManager::initialize(IUnknown* context) {
  // A start writes no venue, so nothing else would sweep what killed saves
  // left behind (also of venues renamed or deleted since).
  Url presets;
  if (UserDocumentsFolder::locate(String(Inspector::kPresetsFolder), presets)) sweepLeftovers(presets);
  sweepLeftovers(venuesFolder_);
  sweepLeftovers(cacheFolder_);
  rebuildHistory();
  // The timer runs only once something changed (noteChange).
  lastAutosave_ = SystemClock::now();
  // Set before the listener is installed, since noteChange does nothing without it.
  autosaver_ = this;
  SpeakerRootComponent::setUserChangeListener(&VenueManager::noteChange);
  return Component::initialize(context);
}

tresult VenueManager::terminate() {
  // First, so that no tick follows the last save; the save in turn needs the venue before it is
  // terminated.
  stopAutosave();
  (void)saveVenue(venueUrl(*currentVenue_), *currentVenue_, false);
  (void)currentVenue_->terminate();
  // The items were made with a reference to this manager, so the list is emptied while it is still
  // whole.
  if (history_) history_->removeAllItems();
  return Component::terminate();
}

bool VenueManager::paramChanged(IParameter* parameter) {
  if (parameter && parameter->getTag() == kShowVenue) {
    // Runs before the signal, so listeners find the history already rebuilt.
    showVenueChanged(isShowingVenue());
    // The window puts the page that is shown now in place.
    Message changed{CString("propertyChanged")};
    signal(changed);
  }
  return true;
}

bool VenueManager::checkCommandCategory(const CString& category) const {
  return category == kCategory || Component::checkCommandCategory(category);
}

bool VenueManager::interpretCommand(const CommandMsg& command) {
  if (command.category == kCategory && command.name == "New") return onNewVenue(command);
  return Component::interpretCommand(command);
}

bool VenueManager::onNewVenue(const CommandMsg& command) {
  // Only asks whether the command can run, so nothing may be changed.
  if (command.checkOnly) return true;
  (void)saveVenue(venueUrl(*currentVenue_), *currentVenue_, false);
  startNewVenue();
  const Url url = venueUrl(*currentVenue_);
  if (fileExists(url)) {
    showAlert(VenueFile::report(kNewNameTaken, url));
    startNewVenue();
    // True because the command was handled, even though no venue was stored.
    return true;
  }
  (void)saveVenue(url, *currentVenue_, true);
  // Remembered before editing starts, so "isCreatingVenue" already holds then, and
  // showVenueChanged can drop the venue if it is left untouched.
  creatingItem_ = makeObject<VenueHistoryItem>(*this, url);
  if (IParameter* edit = creatingItem_->findParameterByTag(VenueHistoryItem::kEditVenue))
    edit->setValue(Variant(1), true);
  return true;
}
