/*
 * Connects the firmware packages on disk with the update that uses them. The constructor points a
 * list model at the DFU folder, observes it and fills it; the row selected there decides the
 * folder from which getSelectedUpgradeFolder and findPackageFile build their urls. checkPackage
 * keeps the latest check so that repeated requests can share it.
 */
#include "speakers/firmware/dfuinspector.h"

#include "core/signals/message.h"
#include "params/components/runtimeenvironment.h"
#include "platform/system/files/filelibrary.h"
#include "speakers/app/userdocumentsfolder.h"
#include "speakers/firmware/dfupackagelistmodel.h"
#include "speakers/firmware/firmwarepackagecheck.h"

DEFINE_CLASS_ABSTRACT(DFUInspector, Component, "DFUInspector");

DFUInspector::DFUInspector() : Component(String("DFUInspector"), String()) {
  auto list = adoptReference(new DFUPackageListModel);
  list_ = list.detach();
  Url folder;
  if (getDFUFolder(folder)) list_->setFolder(folder);
  list_->addObserver(asObserver());
  (void)addObject(CString("dfuList"), static_cast<IObject*>(list_));
  list_->refresh();
}

DFUInspector::~DFUInspector() {
  // The named objects hold a reference too, so the list may outlive the release below and must not
  // keep an observer that is going away.
  list_->removeObserver(asObserver());
  list_->release();
}

bool DFUInspector::getDFUFolder(Url& folder) {
  // The folder alone: a placeholder inside it would be listed as a package.
  Url url;
  if (!UserDocumentsFolder::locate(String("DFU"), url)) return false;
  FileLocation location;
  Url::toLocation(url, location);
  // A failed creation is not reported: true means that the url is known, not that the folder
  // exists.
  if (!GetFileSystem()->fileExists(location)) (void)GetFileSystem()->createFolder(location);
  folder = url;
  return true;
}

void DFUInspector::refresh() { list_->refresh(); }

bool DFUInspector::getSelectedUpgradeFolder(Url& folder) const {
  ListViewItem* selected = list_->getFirstSelectedItem();
  if (!selected) return false;
  Url url;
  if (!getDFUFolder(url)) return false;
  (void)url.descend(selected->getTitle(), UrlType::Folder);
  (void)url.descend(String("upgrade"), UrlType::Folder);
  folder = url;
  return true;
}

ObjectReference<FirmwarePackageCheck> DFUInspector::checkPackage(const Url& upgradeFolder) {
  // isCurrent comes last because it looks at the file on disk. A failed check is never current, so
  // asking again after a failure starts a new one.
  if (check_ && check_->getUpgradeFolder().isEqualUrl(upgradeFolder, true) && check_->isCurrent()) return check_;
  check_ = adoptReference(new FirmwarePackageCheck(upgradeFolder));
  // start can fail at once, so a caller must look at the state of the returned check as well as
  // wait for "changed".
  check_->start();
  return check_;
}

void DFUInspector::notify(ISubject* subject, IMessage& message) {
  (void)subject;
  if (message.getID() == "selectionChanged") signal(message);
}

bool findPackageFile(Url& url, const String& fileName) {
  DFUInspector* inspector = DFUInspector::peekInstance();
  Url folder;
  if (!inspector || !inspector->getSelectedUpgradeFolder(folder)) return false;
  (void)folder.descend(fileName, UrlType::File);
  FileLocation location;
  Url::toLocation(folder, location);
  // Set before the file is looked for, so url is filled in even when the answer is false because
  // the file is missing.
  url = folder;
  return GetFileSystem()->fileExists(location);
}
