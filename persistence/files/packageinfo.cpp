/*
 * Adds an owned list of resources to a set of attributes and searches it in order, so the first of
 * several equal identifiers wins.
 */
#include "persistence/files/packageinfo.h"

#include "persistence/files/packageresource.h"

DEFINE_CLASS(PackageInfo, PersistentAttributes, "PackageInfo");

PackageInfo::PackageInfo() { resources_.setOwnsElements(true); }

PackageInfo::PackageInfo(const PackageInfo& other)
    : PersistentAttributes(other), IPackageInfo(), resources_(other.resources_) {
  // The copy sets ownership itself, so its cloned resources are released with its own list.
  resources_.setOwnsElements(true);
}

tresult PackageInfo::queryInterface(const UID& iid, void** out) {
  return provideInterface<IPackageInfo>(this, iid, out) ? kResultOk : PersistentAttributes::queryInterface(iid, out);
}

IUnknown* PackageInfo::findResource(const char* id) {
  CString wanted(id);
  for (int32_t i = 0; i < resources_.count(); ++i) {
    // The unchecked cast relies on addResource, which accepts only PackageResource pointers, being
    // the way into the list.
    auto* r = static_cast<PackageResource*>(resources_.at(i));
    if (r->getId() == wanted) return r->getObject();
  }
  return nullptr;
}

bool PackageInfo::addResource(PackageResource* resource) { return resource && resources_.add(resource); }
