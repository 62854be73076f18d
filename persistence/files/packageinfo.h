#pragma once
// The description of a package: its metadata as attributes (saved and loaded
// as a PersistentAttributes) and a list of resources found by identifier
// (neither saved nor loaded).

#include "core/attributes/persistentattributes.h"
#include "core/containers/objectlist.h"
#include "persistence/files/ipackageinfo.h"

class PackageResource;

class PackageInfo : public PersistentAttributes, public IPackageInfo {
  DECLARE_CLASS(PackageInfo, PersistentAttributes)
 public:
  /// No attributes, no resources.
  PackageInfo();
  /// A deep copy of the attributes and clones of every resource.
  PackageInfo(const PackageInfo& other);

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(PersistentAttributes)

  // IPackageInfo
  IUnknown* findResource(const char* id) override;

  /// Appends resource, taking over the caller's reference; false (the
  /// reference stays with the caller) for null.
  [[nodiscard]] bool addResource(PackageResource* resource);
  /// The resources (lent).
  const ObjectList& getResources() const { return resources_; }

 private:
  ObjectList resources_;
};
