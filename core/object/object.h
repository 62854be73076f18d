#pragma once
// The base of every framework object: reference counted, with the
// native-object, subject, observer and scripting interfaces, found by UID.
//
// Interface lookup (queryInterface of Object and of every subclass):
//   1. a subclass tests its own interfaces first, in declaration order
//      (retained), then calls its base class's queryInterface;
//   2. INativeObject: answered without retaining;
//   3. ISubject, IObserver, IObject: retained;
//   4. IUnknown: the ISubject pointer, retained. The ISubject pointer is the
//      object's identity for the signal handler;
//   5. anything else: kNoInterface and null.
//
// A subclass with interfaces of its own:
//   class Foo : public Object, public IFoo {
//     DECLARE_CLASS(Foo, Object)
//    public:
//     DELEGATE_REFCOUNT(Object)
//     tresult queryInterface(const UID& iid, void** out) override {
//       return provideInterface<IFoo>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
//     }
//   };
//
// Counting: whoever creates or clones an object holds one reference; getters
// lend; arguments are borrowed unless an operation says it keeps them.

#include <cstdint>

#include "core/object/classinfo.h"
#include "core/object/objectguard.h"
#include "core/object/objectreference.h"
#include "core/object/unknown.h"
#include "platform/system/kernel/isubject.h"

class Storage;
class String;
class CString;
class Variant;

/// Gives the implementing Object to code of the same module.
class INativeObject : public IUnknown {
 public:
  static constexpr UID iid{0x96314A11, 0x726A, 0x4D00, 0x82, 0xA9, 0xE7, 0x10, 0xC7, 0xDF, 0xF9, 0x28};
  /// The implementing Object when key is this module's private key, else null.
  virtual Object* getNativeObject(const void* key) = 0;

 protected:
  ~INativeObject() = default;
};

/// The caller's collector of property names and descriptions.
class IPropertyCollector : public IUnknown {
 public:
  static constexpr UID iid{0x5D0A3E71, 0x8C24, 0x4F13, 0x9B, 0x6A, 0x21, 0xE8, 0x40, 0x7C, 0xD3, 0x95};
  /// Receives one property name (8-bit text, lent for the call).
  virtual void addPropertyName(const char* name) = 0;
  /// Receives one property description {name, type text, field}.
  virtual void addProperty(const CString& name, const CString& typeText, int32_t field) = 0;

 protected:
  ~IPropertyCollector() = default;
};

/// The scripting interface.
class IObject : public IUnknown {
 public:
  static constexpr UID iid{0x2E726012, 0x522C, 0x4108, 0x98, 0x62, 0x0C, 0xD5, 0x71, 0x79, 0x52, 0x49};
  /// The class record (never null).
  virtual const ClassInfo* getClassInfo() const = 0;
  /// Reads property name into value; false for an unknown name.
  virtual bool getProperty(Variant& value, const CString& name) = 0;
  /// Writes property name; false for an unknown name (nothing changes).
  virtual bool setProperty(const CString& name, const Variant& value) = 0;
  /// Hands every property name of the class chain to collector; true when a
  /// class had a property table.
  virtual bool getPropertyNames(IPropertyCollector& collector) const = 0;
  /// Runs the method named by message's id; false for an unknown name.
  virtual bool invokeMethod(Variant& result, IMessage& message) = 0;

 protected:
  ~IObject() = default;
};

class Object : public Unknown, public INativeObject, public ISubject, public IObserver, public IObject {
 public:
  static ClassInfo kClassInfo;

  Object() = default;
  /// A copy is a new object with count 1 and no observers.
  Object(const Object& other) : Unknown(other), INativeObject(), ISubject(), IObserver(), IObject() {}
  Object& operator=(const Object&) { return *this; }
  /// Drops whatever the signal handler still keeps for this object (its
  /// observer list, its registrations as observer, pending messages), so no
  /// stale pointer survives it, and clears its guard. Sends nothing.
  ~Object() override;

  // IUnknown (shared by every interface of the object)
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return Unknown::retain(); }
  int32_t release() override { return Unknown::release(); }

  // --- primary operations ---
  const ClassInfo* getClassInfo() const override { return &kClassInfo; }
  /// True only for the object's own class.
  virtual bool isClass(const ClassInfo* c) const { return c == &kClassInfo; }
  /// True for the own class or any ancestor.
  virtual bool canCast(const ClassInfo* c) const { return c == &kClassInfo; }
  /// A new object of the same class (count 1).
  [[nodiscard]] virtual Object* clone() const { return new Object(*this); }
  /// Posts "changed" for this subject through the signal handler, when it
  /// has an observer now (else nothing is posted).
  virtual void signalChanged();
  /// Identity.
  virtual bool equals(const Object& other) const { return this == &other; }
  /// 0 for the same object, 1 when this address is higher, -1 when lower.
  virtual int32_t compare(const Object& other) const;
  /// Reads nothing; true.
  [[nodiscard]] virtual bool load(const Storage& storage);
  /// Writes nothing; true.
  [[nodiscard]] virtual bool save(Storage& storage) const;
  /// Base: false, out untouched.
  virtual bool toString(String& out, int32_t flags = 0) const;
  /// (address >> 6) & 0x1FFFFFF, modulo size; 0 when size <= 0.
  virtual int32_t hash(int32_t size) const;

  // INativeObject
  Object* getNativeObject(const void* key) override;

  // ISubject: forwards to the signal handler with this object's identity.
  void addObserver(IObserver* observer) override;
  void removeObserver(IObserver* observer) override;
  void signal(IMessage& message) override;
  void deferSignal(IMessage* message) override;
  /// The object's own pointer, or a place in its side record once it has one.
  SubjectState** subjectSlot() override;

  // IObserver: base does nothing.
  void notify(ISubject* subject, IMessage& message) override;

  // IObject
  bool getProperty(Variant& value, const CString& name) override;
  bool setProperty(const CString& name, const Variant& value) override;
  bool getPropertyNames(IPropertyCollector& collector) const override;
  bool invokeMethod(Variant& result, IMessage& message) override;

  /// The identity pointer (the ISubject interface), lent.
  ISubject* asSubject() { return static_cast<ISubject*>(this); }
  IUnknown* asUnknown() { return static_cast<ISubject*>(this); }
  IObserver* asObserver() { return static_cast<IObserver*>(this); }

  /// This module's private key for INativeObject.
  static const void* moduleKey();

  /// The guard that watchers hold instead of the object (GuardedReference):
  /// made on first use, lent; it reads null once the object is dying. A
  /// copy of the object gets a guard of its own. GUI thread only.
  ObjectGuard* getGuard();

 private:
  // What only some objects need, in one pointer: the signal handler's state
  // of the object as subject (many parameters are watched) and the guard
  // (few objects are watched through one). While there is no guard the
  // pointer is the handler's state itself, as the handler's slot; with a
  // guard it points to this side record, marked by its lowest bit, and the
  // slot moves into the record.
  struct Extras {
    ObjectGuard* guard = nullptr;  // one reference, cleared and given up in the destructor
    SubjectState* subject = nullptr;
  };
  static constexpr uintptr_t kExtrasMark = 1;
  Extras* extras() const;
  SubjectState* side_ = nullptr;  // the handler's, or an owned Extras (marked)
};

/// The native object behind u when it is a T (or derived), else null.
/// Borrowed: no reference is added.
template <class T>
T* unknownCast(IUnknown* u) {
  if (!u) return nullptr;
  void* out = nullptr;
  if (u->queryInterface(INativeObject::iid, &out) != kResultOk || !out) return nullptr;
  Object* o = static_cast<INativeObject*>(out)->getNativeObject(Object::moduleKey());
  return o && o->canCast(&T::kClassInfo) ? static_cast<T*>(o) : nullptr;
}

/// Registers observer with subject's ISubject (nothing for null or a subject
/// without one).
void addObserverOf(IUnknown* subject, IObserver* observer);
/// Removes observer from subject's ISubject (nothing for null or none).
void removeObserverOf(IUnknown* subject, IObserver* observer);
