#pragma once
// Per-class type information and the per-class pattern every framework class
// follows.
//
// Each class has one static ClassInfo record: parent, factory, name,
// persistent name and optional scripting tables. The records form the class
// tree behind isClass, canCast and unknownCast. Records are constant data:
// they are built at compile time and never enter the class registry by
// themselves. A library enters the records that are created by name from its
// registration function (ClassRegistry::registerClass), in a fixed order, so
// nothing depends on the order of static initialisers across files.
//
// Per-class pattern:
//   class Foo : public Object {
//     DECLARE_CLASS(Foo, Object)              // or DECLARE_CLASS_ABSTRACT
//     ...
//   };
//   DEFINE_CLASS(Foo, Object, "Foo");  // in foo.cpp
// or with further fields of the record:
//   DEFINE_CLASS(Foo, Object, "Foo", .methods = kFooMethods, .classUID = UID(...));

#include <cstdint>

#include "core/object/objectreference.h"
#include "platform/text/iunknown.h"

class Object;
class IObject;
class ClassInfo;

/// A scripting method row {name, argument list, result type}; a table ends
/// with a row whose name is null. Texts may be null.
struct MethodRow {
  const char* name;
  const char* arguments;
  const char* result;
};

/// A scripting property row {name, type code, further word}; a table ends with
/// a row whose name is null. The codes serve the scripting host only.
struct PropertyRow {
  const char* name;
  int32_t type;
  intptr_t extra;
};

/// The class-description interface of a class record.
class IClassDescription : public IUnknown {
 public:
  static constexpr UID iid{0x7988774A, 0x59C5, 0x47B0, 0xB8, 0x39, 0x94, 0x9C, 0x78, 0x38, 0x3A, 0xE6};
  static constexpr UID iid2{0xAA0AD2D0, 0x65DA, 0x4D7E, 0xB0, 0x63, 0x6D, 0x29, 0x8F, 0xB3, 0xDA, 0x4B};

  enum Flags : int32_t { kAbstract = 1, kScriptable = 2 };

  virtual const ClassInfo* getParent() const = 0;
  /// Stored flags | kAbstract without factory | kScriptable with a method or
  /// property table.
  virtual int32_t getFlags() const = 0;
  /// The persistent name, else the name.
  virtual const char* getPersistentName() const = 0;
  virtual const UID& getClassUID() const = 0;
  virtual const MethodRow* getMethods() const = 0;
  virtual const PropertyRow* getProperties() const = 0;
  /// The application module's handle.
  virtual const void* getModule() const = 0;
  /// A new instance's IObject (count 1), or null for an abstract class or a
  /// failed factory.
  [[nodiscard]] virtual IObject* createInstance() const = 0;

 protected:
  ~IClassDescription() = default;
};

class ClassInfo final : public IClassDescription {
 public:
  /// A factory answers a new instance holding one reference, or null.
  using Factory = Object* (*)();

  /// The fields of a record, for designated initialisation.
  struct Record {
    const ClassInfo* parent = nullptr;  ///< null only for Object
    const char* name = "";              ///< unique; "::" for nested classes
    Factory factory = nullptr;          ///< null: abstract
    const char* persistentName = nullptr;
    const MethodRow* methods = nullptr;
    const PropertyRow* properties = nullptr;
    const char* nameSpace = nullptr;
    UID classUID{};
    int32_t flags = 0;
  };

  /// A record that never registers itself (the form of every static record).
  constexpr explicit ClassInfo(const Record& r)
      : parent_(r.parent),
        name_(r.name),
        factory_(r.factory),
        persistentName_(r.persistentName),
        methods_(r.methods),
        properties_(r.properties),
        nameSpace_(r.nameSpace),
        classUID_(r.classUID),
        flags_(r.flags) {}

  /// A record made at run time: stores the fields with tables, namespace, UID
  /// and stored flags cleared, and registers itself with the class registry
  /// when the low byte of flags is 0. The record must outlive the registry.
  ClassInfo(const ClassInfo* parent, const char* name, Factory factory, const char* persistentName, int32_t flags);

  /// A factory that default-constructs T.
  template <class T>
  static constexpr Factory factoryOf() {
    return []() -> Object* { return new T; };
  }

  // IUnknown: answers IClassDescription (both UIDs) and IUnknown with the
  // record itself. Records are not counted: retain and release answer 1.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }

  // IClassDescription
  const ClassInfo* getParent() const override { return parent_; }
  int32_t getFlags() const override;
  const char* getPersistentName() const override { return persistentName_ ? persistentName_ : name_; }
  const UID& getClassUID() const override { return classUID_; }
  const MethodRow* getMethods() const override { return methods_; }
  const PropertyRow* getProperties() const override { return properties_; }
  const void* getModule() const override;
  [[nodiscard]] IObject* createInstance() const override;

  const char* getName() const { return name_; }
  /// The registry key: the persistent name when set, else the name.
  const char* getKey() const { return persistentName_ ? persistentName_ : name_; }
  Factory getFactory() const { return factory_; }
  const char* getNameSpace() const { return nameSpace_; }
  /// The stored flags.
  int32_t getStoredFlags() const { return flags_; }

  /// True when other is this record or one of its ancestors.
  bool isSubclassOf(const ClassInfo* other) const;

  /// A new instance, or null for an abstract class or a failed factory.
  [[nodiscard]] ObjectReference<Object> createObject() const;

  /// The description interface of a record.
  IClassDescription* description() const { return const_cast<ClassInfo*>(this); }

  /// The handle of the application module (one static object's address).
  static const void* moduleHandle();

 private:
  const ClassInfo* parent_;
  const char* name_;
  Factory factory_;
  const char* persistentName_;
  const MethodRow* methods_;
  const PropertyRow* properties_;
  const char* nameSpace_;
  UID classUID_;
  int32_t flags_;
};

// --- per-class pattern ------------------------------------------------------

/// In the class body of a creatable class: the record, getClassInfo, isClass,
/// canCast and clone (copy construction). Leaves the access at private.
#define DECLARE_CLASS(ClassName, ParentName)                                    \
  DECLARE_CLASS_ABSTRACT(ClassName, ParentName)                                 \
 public:                                                                        \
  [[nodiscard]] Object* clone() const override { return new ClassName(*this); } \
                                                                                \
 private:

/// As DECLARE_CLASS for a class without factory or clone of its own.
#define DECLARE_CLASS_ABSTRACT(ClassName, ParentName)                          \
 public:                                                                       \
  static ClassInfo kClassInfo;                                                 \
  const ClassInfo* getClassInfo() const override { return &kClassInfo; }       \
  bool isClass(const ClassInfo* c) const override { return c == &kClassInfo; } \
  bool canCast(const ClassInfo* c) const override {                            \
    return c == &kClassInfo || ParentName::kClassInfo.isSubclassOf(c);         \
  }                                                                            \
                                                                               \
 private:

/// In the class's .cpp: the record of a creatable class, made by its default
/// constructor. Further fields of ClassInfo::Record may follow as designated
/// initialisers, in the record's order (.persistentName, .methods,
/// .properties, .nameSpace, .classUID, .flags):
///   DEFINE_CLASS(Url, Object, "Url", .methods = kUrlMethods, .properties = kUrlProperties);
///   DEFINE_CLASS(IntParam, Parameter, "IntParam", .classUID = UID(0x3EE3EB3D, ...));
#define DEFINE_CLASS(ClassName, ParentName, className, ...)                   \
  constinit ClassInfo ClassName::kClassInfo {                                 \
    ClassInfo::Record {                                                       \
      .parent = &ParentName::kClassInfo, .name = className,                   \
      .factory = ClassInfo::factoryOf<ClassName>() __VA_OPT__(, ) __VA_ARGS__ \
    }                                                                         \
  }

/// In the class's .cpp: the record of a class that is not created through its
/// record (no factory, so the record reports it abstract); further fields as
/// for DEFINE_CLASS.
#define DEFINE_CLASS_ABSTRACT(ClassName, ParentName, className, ...)                                      \
  constinit ClassInfo ClassName::kClassInfo {                                                             \
    ClassInfo::Record { .parent = &ParentName::kClassInfo, .name = className __VA_OPT__(, ) __VA_ARGS__ } \
  }
