/*
 * Builds the full set of bucket lists up front and hands them out by index; callers pick one with
 * bucketOf and work on the list directly.
 */
#include "core/containers/objecthashtable.h"

#include <new>

DEFINE_CLASS(ObjectHashTable, Object, "ObjectHashTable");

namespace {
int32_t objectHash(const Object& object, int32_t size) { return object.hash(size); }
}  // namespace

ObjectHashTable::ObjectHashTable() : hashFunction_(&objectHash) {
  // A failed allocation leaves null in that slot and the loop carries on.
  for (ObjectReference<ObjectList>& b : buckets_) b = adoptReference(new (std::nothrow) ObjectList);
}

ObjectHashTable::ObjectHashTable(const ObjectHashTable& other)
    : Object(other), hashFunction_(other.hashFunction_), count_(other.count_) {
  for (int32_t i = 0; i < kBucketCount; ++i) {
    buckets_[i] = adoptReference(new (std::nothrow) ObjectList);
    // Copies pointers, not clones, so both tables refer to the same elements.
    if (buckets_[i] && other.buckets_[i]) (void)buckets_[i]->addAll(*other.buckets_[i], Container::kAddPointer);
  }
}

ObjectList* ObjectHashTable::getBucket(int32_t index) const {
  return index >= 0 && index < kBucketCount ? buckets_[index].get() : nullptr;
}
