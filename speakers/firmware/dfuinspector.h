#pragma once

#include "core/object/objectreference.h"
#include "core/object/singleton.h"
#include "params/components/component.h"
#include "params/components/runtimeenvironment.h"
#include "persistence/urls/url.h"

class DFUPackageListModel;
class FirmwarePackageCheck;

/// The one application-wide component "DFUInspector": it owns the list of
/// firmware packages found in the DFU folder (the named object "dfuList")
/// and the checks of those packages, so that a package sent to several
/// speakers is read and checked once while it stays unchanged on disk.
/// "selectionChanged" of the list is signalled again to its own observers.
///
/// Made at the program's start by instance() as a child of the runtime
/// root, which owns it and releases it at exit; the firmware update only
/// uses one that exists (peekInstance()). Owns the list model (also registered by
/// name) and the kept check. GUI thread only.
class DFUInspector : public Component, public Singleton<DFUInspector, RootHeld> {
  friend class Singleton<DFUInspector, RootHeld>;  // makes the one instance
  DECLARE_CLASS_ABSTRACT(DFUInspector, Component)
 public:
  // instance() and peekInstance(): the process-wide one, a child of the
  // runtime root (Singleton).

  /// The DFU folder: the documents folder, "Korvalis", the application's
  /// folder (the runtime root's title, else its name, made a legal file
  /// name), "DFU". A missing DFU folder is created (the folder alone,
  /// nothing in it). False when the documents folder cannot be had.
  static bool getDFUFolder(Url& folder);

  /// The package list (lent; never null).
  DFUPackageListModel& getList() const { return *list_; }
  /// Reads the DFU folder again into the list.
  void refresh();

  /// The "upgrade" folder of the selected package; false when no package
  /// is selected.
  bool getSelectedUpgradeFolder(Url& folder) const;

  /// A check of the package whose "upgrade" folder is upgradeFolder: the
  /// kept one when it is of that folder, running or passed, and its image is
  /// unchanged on disk; else a new one, started and kept. Never null.
  [[nodiscard]] ObjectReference<FirmwarePackageCheck> checkPackage(const Url& upgradeFolder);

  /// "selectionChanged" from the list goes to this component's observers.
  void notify(ISubject* subject, IMessage& message) override;

 protected:
  DFUInspector();
  ~DFUInspector() override;

 private:
  DFUPackageListModel* list_ = nullptr;  // owned: one reference, also held by the named objects
  ObjectReference<FirmwarePackageCheck> check_;
};

/// Free operation of the firmware update: the url of fileName in the
/// selected package's "upgrade" folder (the DFU folder worked out anew).
/// False without the inspector, when no package is selected or when the
/// file is not there.
bool findPackageFile(Url& url, const String& fileName);
