/*
 * Stores one value as a type word plus a union: the low bits tell which union member is live, and
 * further bits tell who frees the text. Each setter first calls clear, which releases whatever was
 * held, and sets the new kind only once any memory it needs has been obtained, so a failed
 * allocation leaves a null value. Getters answer zero or null for a kind they cannot read, and
 * emit walks nested queues and lists recursively.
 */
#include "simulator/core/attributes/attributevalue.h"

#include <cmath>
#include <cstring>

#include "simulator/core/attributes/alignedmemory.h"
#include "simulator/core/attributes/attributehandler.h"
#include "simulator/core/attributes/attributequeue.h"
#include "simulator/core/attributes/attributes.h"
#include "simulator/core/attributes/pooledattributes.h"

namespace Core::Portable {

AttributeValue::~AttributeValue() { clear(); }

void AttributeValue::clear() noexcept {
  switch (getKind()) {
    case kString:
      if (payload.text && !(type & kCallerText)) {
        char* text = const_cast<char*>(payload.text);
        // Text must go back to where it came from: kPooledText marks a smallStringPool buffer, and
        // without it the text is an AlignedMemory block.
        if (type & kPooledText)
          PooledAttributes::smallStringPool().release(text);
        else
          AlignedMemory::release(text);
      }
      break;
    case kArray:
      delete payload.queue;
      break;
    case kObject:
      delete payload.list;
      break;
    default:
      break;
  }
  payload.i = 0;
  // Drops the kind and both text flags, so that a setter can simply OR in the new kind: 0x603
  // becomes 0x200 here, and setInt64 then makes it 0x201.
  type &= kKeepMask;
}

void AttributeValue::setInt64(int64_t value) noexcept {
  clear();
  type |= kInt;
  payload.i = value;
}

void AttributeValue::setDouble(double value) noexcept {
  clear();
  type |= kDouble;
  payload.d = value;
}

bool AttributeValue::setString(const char* text, bool constant) noexcept {
  clear();
  if (constant) {
    type |= kString | kCallerText;
    payload.text = text;
    return true;
  }
  const std::size_t length = text ? std::strlen(text) + 1 : 1;
  if (length == 1) {
    // The payload was zeroed by clear, so getString answers null for an empty string although the
    // kind is kString.
    type |= kString;
    return true;
  }
  // The length counts the NUL: 31 characters give 32 and fit a pooled buffer, while 32 characters
  // give 33 and go to the heap. An exhausted pool also falls through to the heap, where
  // kPooledText stays unset so that clear picks the matching release.
  if (length <= std::size_t(PooledAttributes::kSmallStringSize)) {
    if (void* item = PooledAttributes::smallStringPool().allocate()) {
      std::memcpy(item, text, length);
      type |= kString | kPooledText;
      payload.text = static_cast<char*>(item);
      return true;
    }
  }
  void* block = AlignedMemory::allocate(length);
  if (!block) return false;
  std::memcpy(block, text, length);
  type |= kString;
  payload.text = static_cast<char*>(block);
  return true;
}

Attributes* AttributeValue::setAttributes(AttributeAllocator* allocator) noexcept {
  clear();
  Attributes* list = PooledAttributes::newAttributes(allocator);
  if (!list) return nullptr;
  type |= kObject;
  payload.list = list;
  return list;
}

AttributeQueue* AttributeValue::setQueue() noexcept {
  clear();
  AttributeQueue* queue = PooledAttributes::newQueue();
  if (!queue) return nullptr;
  type |= kArray;
  payload.queue = queue;
  return queue;
}

int64_t AttributeValue::getInt64() const noexcept {
  switch (getKind()) {
    case kInt:
      return payload.i;
    case kDouble: {
      // Truncated toward zero; out-of-range doubles would be undefined as a
      // plain cast, so they saturate.
      const double d = payload.d;
      if (std::isnan(d)) return 0;
      // As a double this literal rounds up to 2^63, one above INT64_MAX, so the comparison catches
      // every value too large for the cast; the next lower double, 2^63 - 1024, still fits.
      if (d >= 9223372036854775807.0) return INT64_MAX;
      if (d <= -9223372036854775808.0) return INT64_MIN;
      return static_cast<int64_t>(d);
    }
    default:
      return 0;
  }
}

double AttributeValue::getDouble() const noexcept {
  switch (getKind()) {
    case kDouble:
      return payload.d;
    case kInt:
      // Integers beyond 2^53 may lose their low bits: 9007199254740993 becomes 9007199254740992.
      return static_cast<double>(payload.i);
    default:
      return 0.0;
  }
}

const char* AttributeValue::getString() const noexcept { return getKind() == kString ? payload.text : nullptr; }

Attributes* AttributeValue::getAttributes() const noexcept { return getKind() == kObject ? payload.list : nullptr; }

AttributeQueue* AttributeValue::getQueue() const noexcept { return getKind() == kArray ? payload.queue : nullptr; }

bool AttributeValue::emit(Core::AttributeHandler& handler, const char* name) const {
  switch (getKind()) {
    case kNull:
      return handler.nullValue(name, 0);
    case kInt:
      return handler.intValue(name, payload.i, 0);
    case kDouble:
      return handler.doubleValue(name, payload.d, 0);
    case kString:
      return handler.stringValue(name, payload.text, 0);
    case kArray: {
      const AttributeQueue* queue = payload.queue;
      if (!queue) return true;
      if (!handler.beginArray(name, 0)) return false;
      // Array elements have no names, so each is sent with a null one.
      for (int i = 0; i < queue->count(); ++i)
        if (!queue->at(i)->emit(handler, nullptr)) return false;
      return handler.endArray(name, 0);
    }
    case kObject:
      return payload.list ? payload.list->emit(handler, name, 0) : true;
    default:
      // Kinds above 5 are never stored; nothing is sent for them.
      return true;
  }
}

}  // namespace Core::Portable
