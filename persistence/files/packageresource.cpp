/*
 * The copy and the setter both go through the counted reference, so the object lives as long as
 * one holder keeps it.
 */
#include "persistence/files/packageresource.h"

DEFINE_CLASS(PackageResource, Object, "PackageResource");

PackageResource::PackageResource(const PackageResource& other)
    : Object(other), id_(other.id_), text_(other.text_), object_(other.object_) {}

void PackageResource::setObject(IUnknown* object) { object_.assign(object); }
