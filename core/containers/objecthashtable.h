#pragma once
// A table of 512 buckets, each an ObjectList that does not own its elements;
// an element belongs in the bucket its own hash() gives for 512.

#include <cstdint>

#include "core/containers/objectlist.h"
#include "core/object/objectreference.h"

class ObjectHashTable : public Object {
  DECLARE_CLASS(ObjectHashTable, Object)
 public:
  static constexpr int32_t kBucketCount = 512;
  using HashFunction = int32_t (*)(const Object& object, int32_t size);

  /// 512 empty buckets, count 0. When memory runs short some buckets are
  /// missing (getBucket answers null for them).
  ObjectHashTable();
  /// New buckets of its own holding the source's element pointers.
  ObjectHashTable(const ObjectHashTable& other);

  int32_t getBucketCount() const { return kBucketCount; }
  /// The bucket at index (lent), null outside 0..511.
  ObjectList* getBucket(int32_t index) const;
  /// The bucket index of object: its hash() for the bucket count.
  int32_t bucketOf(const Object& object) const { return hashFunction_(object, kBucketCount); }
  int32_t getCount() const { return count_; }

 private:
  ObjectReference<ObjectList> buckets_[kBucketCount];
  HashFunction hashFunction_;
  int32_t count_ = 0;
};
