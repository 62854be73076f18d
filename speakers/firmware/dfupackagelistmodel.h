#pragma once

#include "appshell/lists/listviewmodel.h"
#include "persistence/urls/url.h"

/// The firmware packages on disk: one row per sub-folder of the DFU folder,
/// titled with the folder's full name (dots included), in the order the
/// file system lists them. Files lying loose in the DFU folder are no
/// packages. The selection of the attached list view is the package an
/// update uses; its changes are signalled as "selectionChanged" (by the
/// base). Owns its rows. GUI thread only.
class DFUPackageListModel : public ListViewModel {
 public:
  DFUPackageListModel() = default;

  /// The DFU folder the list shows.
  const Url& getFolder() const { return folder_; }
  void setFolder(const Url& folder) { folder_ = folder; }

  /// Empties the list, adds a row for every sub-folder of the DFU folder
  /// and signals "changed". A folder that cannot be read gives an empty
  /// list.
  void refresh();

 private:
  Url folder_;
};
