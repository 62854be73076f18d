/*
 * Ties one stored venue file to its entry in the list: the parameters a view shows, the commands,
 * and the rename that moves both files. Edits arrive in paramChanged and commands in
 * interpretCommand; both leave opening and deleting to the manager, and both hold a reference to
 * the entry because such a call may drop it from the list. The summary is read before the texts
 * are filled from it, and a successful rename reads it again from the new location.
 */
#include "rooms/files/venuehistoryitem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "appshell/commands/commandrow.h"
#include "appshell/commands/staticcommandlist.h"
#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/filelocation.h"
#include "platform/system/files/ifileutilities.h"
#include "rooms/files/venuefile.h"
#include "rooms/files/venuemanager.h"
#include "rooms/model/venue.h"

DEFINE_CLASS_ABSTRACT(VenueHistoryItem, Component, "VenueHistoryItem");

namespace {

constexpr const char* kCategory = "File";

// These names must match the ones the constructor passes to addCommand and the ones
// interpretCommand compares. A row added here alone would end up in Component's handler.
const CommandRow<VenueHistoryItem> kItemCommands[] = {
    {kCategory, "Load", nullptr, 0, 0, nullptr},
    {kCategory, "Delete", nullptr, 0, 0, nullptr},
    {kCategory, "DeleteCancel", nullptr, 0, StaticCommandList::kHidden, nullptr},
    {kCategory, "DeleteConfirm", nullptr, 0, StaticCommandList::kHidden, nullptr},
    {kCategory, "CancelNewVenue", nullptr, 0, StaticCommandList::kHidden, nullptr},
    {nullptr, nullptr, nullptr, 0, 0, nullptr},
};

String pathOf(const Url& url) { return url.getPath(); }

// A missing parameter or a value that is not numeric counts as off. The order of the tests
// matters, since getValue fills v before asInt64 reads it.
bool isOn(IParameter* p) {
  Variant v;
  return p && p->getValue(v).isNumeric() && v.asInt64() != 0;
}

}  // namespace

void VenueHistoryItem::registerCommands() { StaticCommandList::addRows(kItemCommands); }

VenueHistoryItem::VenueHistoryItem(VenueManager& manager, const Url& url)
    : Component(pathOf(url), String()), manager_(manager), url_(url) {
  ParamContainer& params = getParams();
  params.setController(asParameterController());
  params.addString("name", kName);
  // "speakers" and "groups" share tag 0, so updateTexts looks them up by name and not by tag.
  params.addString("speakers", 0);
  params.addString("groups", 0);
  params.addParam("promptDeleteConfirm", kPromptDeleteConfirm);
  params.addParam("editVenue", kEditVenue);
  params.addParam("closeVenueEditor", kCloseVenueEditor);
  params.addCommand(kCategory, "Load", "loadVenue", 0);
  params.addCommand(kCategory, "Delete", "deleteVenue", 0);
  params.addCommand(kCategory, "DeleteCancel", "deleteVenueCancel", 0);
  params.addCommand(kCategory, "DeleteConfirm", "deleteVenueConfirm", 0);
  params.addCommand(kCategory, "CancelNewVenue", "cancelNewVenue", 0);
  readable_ = manager_.loadCacheItem(cacheItem_, url_);
  updateTexts();
}

VenueHistoryItem::~VenueHistoryItem() = default;

namespace {

String groupsText(int32_t count) {
  char text[64];
  std::snprintf(text, sizeof text, "%d Group%s", static_cast<int>(count), count >= 2 ? "s" : "");
  return String(text);
}

// Zero takes the plural: 0 gives "0 Speakers", 1 gives "1 Speaker". A 32-bit count needs at most
// 11 characters, so the buffer has ample room.
String speakersText(int32_t count) {
  char text[64];
  std::snprintf(text, sizeof text, "%d Speaker%s", static_cast<int>(count), count != 1 ? "s" : "");
  return String(text);
}

}  // namespace

void VenueHistoryItem::updateTexts() {
  // The name is set without telling the controller; otherwise paramChanged would take it for typed
  // text and start a rename with it.
  if (IParameter* name = param(kName)) name->setValue(Variant(cacheItem_.name), false);
  if (IParameter* groups = named("groups")) groups->setValue(Variant(groupsText(cacheItem_.numGroups)), true);
  if (IParameter* speakers = named("speakers")) speakers->setValue(Variant(speakersText(cacheItem_.numSpeakers)), true);
  Message changed{CString(Signals::kChanged)};
  signal(changed);
}

String VenueHistoryItem::describe() const {
  String line;
  if (!readable_) {
    url_.getName(line, true);
    return line.appendChars(u"   cannot be read");
  }
  // The open venue's summary on disk lags behind its autosave: the list
  // shows what the person just did.
  const Venue& open = *manager_.getActiveVenue();
  const bool live = url_.isEqualUrl(manager_.venueUrl(open), false);
  // Only the counts switch to the open venue's present state; the name comes from the summary in
  // both cases.
  line = cacheItem_.name;
  line.appendChars(u"   ")
      .append(speakersText(live ? open.countPositions() : cacheItem_.numSpeakers))
      .appendChars(u", ")
      .append(groupsText(live ? open.countRooms() : cacheItem_.numGroups));
  return line;
}

bool VenueHistoryItem::rename(const String& typed) {
  if (typed.isEmpty()) return false;
  std::string legal = toUtf8(typed);
  GetFileUtilities()->makeLegalName(legal);
  if (legal.empty()) return false;
  // A name such as "___" is not used. The default name goes into the parameter instead and comes
  // back through paramChanged as a rename of its own, while this call renames nothing.
  if (legal.find_first_not_of('_') == std::string::npos) {
    if (IParameter* name = param(kName)) name->fromString(String(VenueManager::kNewVenueName), true);
    return false;
  }
  const String newName(legal.c_str(), TextEncoding::UTF8);

  // The venue's own file, read as attributes only: nothing of it reaches the
  // live speakers, the inspectors or the current venue.
  const Url oldUrl(url_);
  // Decided once, before any file changes, because both the save below and the later switch to a
  // new venue depend on it.
  const bool current = oldUrl.isEqualUrl(manager_.venueUrl(*manager_.getActiveVenue()), false);
  if (current) {
    // The file must hold the latest state before it is renamed.
    (void)manager_.saveVenue(oldUrl, *manager_.getActiveVenue(), false);
  }
  auto venue = makeObject<Attributes>();
  if (!VenueFile::readAttributes(oldUrl, *venue)) return false;
  Variant stored;
  // The comparison uses the legal form of the typed name. An unchanged name ends the rename here,
  // although the open venue has been saved by then.
  if (venue->getAttribute(stored, CString("venueName")) && stored.isString() && stored.asString() == newName)
    return false;
  venue->setString("venueName", newName);
  VenueCacheItem summary;
  // Summarized after the new name is set, so the summary written to the new cache file already
  // carries it. Its identifier also goes into the new file's URL.
  VenueFile::summarize(*venue, summary);
  const Url newUrl = manager_.venueUrlFor(newName, summary.id);
  const Url oldCache = manager_.cacheUrl(oldUrl);
  const Url newCache = manager_.cacheUrl(newUrl);
  // Another venue's file under the new name is never replaced: the rename
  // is refused and the list shows the old name again.
  FileLocation taken;
  Url::toLocation(newUrl, taken);
  // When both URLs are equal, the existing file is this venue's own: that is no conflict, and the
  // removal further down is skipped as well.
  if (!newUrl.isEqualUrl(oldUrl, false) && GetFileSystem()->fileExists(taken)) {
    manager_.reportNameTaken(newUrl);
    updateTexts();
    return false;
  }
  // The open venue in memory still has the old name, and a later save of it could bring the old
  // file back, so the manager turns to a new venue before the files move.
  if (current) manager_.startNewVenue();
  // The renamed file is written whole first; only then does the old one go,
  // so a failed write loses nothing.
  if (!VenueFile::writeAttributes(newUrl, *venue)) {
    manager_.reportSaveFailed(newUrl);
    return false;
  }
  // A failed cache write is reported but does not stop the rename, since the venue file is already
  // complete and the summary can be read from it.
  if (!VenueFile::saveObject(newCache, summary)) manager_.reportSaveFailed(newCache);
  if (!newUrl.isEqualUrl(oldUrl, false)) {
    FileLocation location;
    Url::toLocation(oldUrl, location);
    (void)GetFileSystem()->removeFile(location, 0);
    Url::toLocation(oldCache, location);
    (void)GetFileSystem()->removeFile(location, 0);
  }
  // The entry changes its URL only after the last step that can refuse, so on every early return
  // it still points to the old file.
  url_ = newUrl;
  readable_ = manager_.loadCacheItem(cacheItem_, url_);
  return true;
}

bool VenueHistoryItem::paramChanged(IParameter* parameter) {
  if (!parameter) return false;
  ObjectReference<VenueHistoryItem> keep(this);  // deleting may end the list's reference
  switch (parameter->getTag()) {
    // The test for a venue being created comes before the inspector test: an entry that is both
    // must be discarded, not merely lose its popup.
    case kEditVenue:
      if (isOn(parameter))
        manager_.setInspectorItem(this);
      else if (manager_.getCreatingItem() == this)
        manager_.deleteVenue(this);  // closing the popup of a venue being created discards it
      else if (manager_.getInspectorItem() == this)
        manager_.setInspectorItem(nullptr);
      break;
    case kCloseVenueEditor:
      // Switching "editVenue" off with notification leads back into the case above, so the popup
      // closes by one path only.
      if (IParameter* edit = param(kEditVenue)) edit->setValue(Variant(0), true);
      break;
    case kName: {
      Variant value;
      parameter->getValue(value);
      (void)rename(value.isString() ? value.asString() : String());
      break;
    }
    default:
      break;
  }
  // Tags without a case also answer true; only a null parameter gives false.
  return true;
}

bool VenueHistoryItem::checkCommandCategory(const CString& category) const {
  return category == kCategory || Component::checkCommandCategory(category);
}

bool VenueHistoryItem::interpretCommand(const CommandMsg& command) {
  if (std::strcmp(command.category.str(), kCategory) != 0) return Component::interpretCommand(command);
  const char* name = command.name.str();
  const bool known = std::strcmp(name, "Load") == 0 || std::strcmp(name, "Delete") == 0 ||
                     std::strcmp(name, "DeleteCancel") == 0 || std::strcmp(name, "DeleteConfirm") == 0 ||
                     std::strcmp(name, "CancelNewVenue") == 0;
  if (!known) return Component::interpretCommand(command);
  // A query ends here, before any action, so asking whether "Delete" is available raises no
  // prompt.
  if (command.checkOnly) return true;
  ObjectReference<VenueHistoryItem> keep(this);
  if (std::strcmp(name, "Load") == 0) {
    (void)manager_.openVenue(this);
  } else if (std::strcmp(name, "Delete") == 0) {
    // "Delete" only raises the prompt; the venue goes when "DeleteConfirm" arrives.
    if (IParameter* p = param(kPromptDeleteConfirm)) p->setValue(Variant(1), false);
  } else if (std::strcmp(name, "DeleteCancel") == 0) {
    if (IParameter* p = param(kPromptDeleteConfirm)) p->setValue(Variant(0), false);
  } else {
    // Only "DeleteConfirm" and "CancelNewVenue" get this far. A name added to known needs a branch
    // of its own above, or it would delete the venue.
    manager_.deleteVenue(this);
  }
  return true;
}
