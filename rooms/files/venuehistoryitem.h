#pragma once

#include <cstdint>

#include "params/components/component.h"
#include "persistence/urls/url.h"
#include "rooms/files/venuecacheitem.h"

class VenueManager;

/// One entry of the start page's list of stored venues, bound to one venue
/// file: the venue's name, "%d Speaker%s" and "%d Group%s" from its summary,
/// and the venue inspector popup ("editVenue", "closeVenueEditor",
/// "promptDeleteConfirm") with the commands "Load", "Delete",
/// "DeleteCancel", "DeleteConfirm" and "CancelNewVenue" (category "File").
/// Typing a new "name" renames the venue: both files move to the names the
/// new name gives and the venue file then holds it; nothing is loaded into
/// a venue on the way.
///
/// The manager is lent (it outlives its items). GUI thread only.
class VenueHistoryItem : public Component {
  DECLARE_CLASS_ABSTRACT(VenueHistoryItem, Component)
 public:
  enum Tags : int32_t { kEditVenue = 200, kCloseVenueEditor = 201, kName = 202, kPromptDeleteConfirm = 203 };
  /// The form of an entry in a list of stored venues, made by the history's
  /// view factory with the entry as controller.
  static constexpr const char* kListItemForm = "HistoryListItem";

  /// An entry for the venue file url, its summary read (cache file, else
  /// the venue file) and its texts filled.
  VenueHistoryItem(VenueManager& manager, const Url& url);
  ~VenueHistoryItem() override;

  const Url& getUrl() const { return url_; }
  const VenueCacheItem& getCacheItem() const { return cacheItem_; }
  /// False when neither the summary nor the venue file could be read.
  bool isReadable() const { return readable_; }
  /// The entry's line in the lists of venues: the name, then the speakers
  /// and groups (the open venue's as they are now, the others' from the
  /// summary); for an unreadable file its file name and "cannot be read".
  String describe() const;
  /// "name" (without the controller), "groups" and "speakers" from the
  /// summary; signals "changed".
  void updateTexts();
  /// Renames the venue to name (see the class comment). False when nothing
  /// was renamed: also when the new file name is another venue file's,
  /// which is never replaced (said on the console and in an alert; the
  /// entry shows its old name again).
  bool rename(const String& name);

  bool paramChanged(IParameter* parameter) override;
  bool checkCommandCategory(const CString& category) const override;
  bool interpretCommand(const CommandMsg& command) override;
  using Component::interpretCommand;

  /// Adds the item's command rows to the static command list.
  static void registerCommands();

 private:
  IParameter* param(int32_t tag) const { return getParams().findParameterByTag(tag); }
  IParameter* named(const char* name) const { return getParams().lookup(name); }

  VenueManager& manager_;
  Url url_;
  VenueCacheItem cacheItem_;
  bool readable_ = false;
};
