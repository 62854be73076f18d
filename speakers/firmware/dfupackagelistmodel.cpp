#include "speakers/firmware/dfupackagelistmodel.h"

#include <string>

#include "core/object/objectreference.h"
#include "core/text/utf8.h"
#include "platform/system/files/filelibrary.h"

void DFUPackageListModel::refresh() {
  removeAll();
  FileLocation location;
  Url::toLocation(folder_, location);
  auto entries = adoptReference(GetFileSystem()->newIterator(location, kIterateFolders));
  std::string name;
  bool isFolder = false;
  String title;
  // A name that is not UTF-8 could not be found again by its title.
  while (entries && entries->next(name, isFolder))
    if (isFolder && fromUtf8(name, title)) (void)addItem(makeObject<ListViewItem>(title));
  signalMessage("changed");
}
