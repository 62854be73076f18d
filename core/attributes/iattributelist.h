#pragma once
// The interface through which every user reaches an attribute list: an
// ordered list of named values (Variants), where a value may be a nested list
// or a queue (an array).
//
// Value flags (setAttribute, queueAttribute, appendValue, Attribute::setValue)
// act on object values only, after the value was assigned; a given Variant
// that owns its object is retained by the assignment whatever the flags:
//   kNone  stored as given: owned only when the given Variant owns it;
//   kAdopt the list takes over the caller's reference (no retain);
//   kClone the list owns a clone (an object that is no framework Object is
//          shared instead);
//   kShare retained and owned.
// A value stored without ownership (kNone from a borrowed Variant) is a weak
// reference: the list does not keep the object alive.

#include <cstdint>

#include "platform/text/iunknown.h"

class CString;
class Variant;
class UnqueuedValue;
class IAttributeFilter;

class IAttributeList : public IUnknown {
 public:
  static constexpr UID iid{0x6BB2C332, 0x0137, 0x4820, 0xB1, 0x37, 0x47, 0x01, 0xB3, 0x90, 0xE5, 0x12};
  /// A second UID answered with the same interface.
  static constexpr UID iid2{0xC489642F, 0xED26, 0x490F, 0xB6, 0x0A, 0x67, 0x88, 0x64, 0x58, 0xB0, 0xC1};

  enum ValueFlags : int32_t { kNone = 0, kAdopt = 1, kClone = 2, kShare = 4 };

  /// A new Attributes, AttributeQueue or PersistentAttributes for its class
  /// UID, asked for interfaceId; *out holds the only reference. Any other
  /// class UID: *out null and kNoInterface.
  [[nodiscard]] virtual tresult createInstance(const UID& classId, const UID& interfaceId, void** out) = 0;
  virtual bool isEmpty() const = 0;
  virtual int32_t countAttributes() const = 0;
  /// The name at index; out of range: out empty and false.
  virtual bool getAttributeName(CString& out, int32_t index) const = 0;
  /// A copy of the value at index (an owned value is retained for out);
  /// false out of range.
  virtual bool getAttributeValue(Variant& out, int32_t index) const = 0;
  /// Replaces the value of name in place, or appends a new attribute. True
  /// unless memory ran out (then nothing changed; with kAdopt the caller
  /// keeps its reference).
  virtual bool setAttribute(const CString& name, const Variant& value, int32_t flags) = 0;
  /// A copy of the value of name; false (out unchanged) when missing.
  virtual bool getAttribute(Variant& out, const CString& name) const = 0;
  /// Appends value to the queue under name, first replacing a value that is
  /// no queue (in place) by a new queue. True unless memory ran out.
  virtual bool queueAttribute(const CString& name, const Variant& value, int32_t flags) = 0;
  /// Takes the oldest value of the queue under name (first in, first out)
  /// into out, which then holds the reference the queue held. False (out
  /// unchanged) for a missing name, a value that is no queue, or an empty
  /// queue.
  [[nodiscard]] virtual bool unqueueAttribute(const CString& name, UnqueuedValue& out) = 0;
  virtual bool contains(const CString& name) const = 0;
  /// False when missing.
  virtual bool removeAttribute(const CString& name) = 0;
  virtual void removeAll() = 0;
  /// Replaces the contents by a deep copy of other's (null: nothing happens).
  virtual void copyFrom(IAttributeList* other) = 0;
  /// Sets every attribute of other that filter matches (all when filter is
  /// null), shared: nested lists and queues are shared, not copied.
  virtual void addFrom(IAttributeList* other, IAttributeFilter* filter) = 0;

 protected:
  ~IAttributeList() = default;
};
