#pragma once
// The kernel class registry: classes registered by name (create by name), the
// ordered start-up initializers and shut-down terminators of the framework,
// and objects kept until the framework terminates or the process exits.
//
// Life: registration functions (in a fixed order) -> runInitializers() at
// module start -> running -> terminate() at module shutdown ->
// destroyInstance() at process exit. Everything runs on the GUI thread.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "core/object/classinfo.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"

class IClassIterator;

/// Iterates over the registered class records.
class IClassIterator : public IUnknown {
 public:
  static constexpr UID iid{0xCEC32585, 0x7E3F, 0x44A2, 0xBD, 0x59, 0xD1, 0xD8, 0xCC, 0xB2, 0x58, 0x7D};
  /// True when no record is left.
  virtual bool done() const = 0;
  /// The current record, then advances; null after the end.
  virtual const ClassInfo* next() = 0;

 protected:
  ~IClassIterator() = default;
};

/// The registry's type library (carried by the kernel's own object; not
/// counted).
class ITypeLibrary : public IUnknown {
 public:
  static constexpr UID iid{0x25CA4B07, 0x72B2, 0x46D9, 0xA5, 0x9F, 0xC5, 0xB3, 0x98, 0xB4, 0xC3, 0xBF};
  /// The name, "Native Classes" when none is set.
  virtual const char* getName() const = 0;
  /// A new iterator (count 1) over the class list in registration order.
  [[nodiscard]] virtual IClassIterator* newIterator() const = 0;
  /// Always null.
  virtual IUnknown* getReserved() const = 0;
  /// One description {row name, "", 1} per row of cls's property table to
  /// collector. Answers kResultOk.
  virtual tresult getProperties(IPropertyCollector& collector, IClassDescription& cls) const = 0;

 protected:
  ~ITypeLibrary() = default;
};

class ClassRegistry {
 public:
  using InitFunction = bool (*)();
  using TermFunction = void (*)();

  /// The process's kernel, created on first use.
  static ClassRegistry& instance();
  /// At process exit: releases the kept objects (terminate list, then exit
  /// list, newest first) and frees the kernel. A second call does nothing.
  static void destroyInstance();

  /// A registry of its own (the process uses instance(); tests make their own).
  ClassRegistry();
  /// Releases what it still keeps, as destroyInstance does.
  ~ClassRegistry();
  ClassRegistry(const ClassRegistry&) = delete;
  ClassRegistry& operator=(const ClassRegistry&) = delete;

  /// Enters a record: appends it to the class list and {key, record} to the
  /// tail of the key's bucket (key = persistent name, else name). false (and
  /// nothing changes) when the record is already registered here. The record
  /// is lent and must outlive the registry.
  bool registerClass(const ClassInfo& info);
  /// The record registered under key (exact bytes; first registered wins), or
  /// null.
  const ClassInfo* findClass(const char* key) const;
  /// A new instance of the class registered under key; null for an unknown
  /// key or an abstract class.
  [[nodiscard]] ObjectReference<Object> createObject(const char* key) const;
  int32_t countClasses() const { return static_cast<int32_t>(classes_.size()); }

  /// Keeps object: before runInitializers until process exit, afterwards
  /// until terminate(). Null is ignored.
  void addSingleton(ObjectReference<IUnknown> object);
  /// Keeps object until process exit. Null is ignored.
  void keepUntilExit(ObjectReference<IUnknown> object);

  /// Adds a start-up function; entries run in ascending order, equal orders
  /// in registration order.
  void addInitializer(InitFunction function, int32_t order, const char* name);
  /// Adds a shut-down function; terminate() runs them highest order first,
  /// equal orders in the reverse of their registration order.
  void addTerminator(TermFunction function, int32_t order);

  /// Marks the module started and runs the initializers in order. Stops at
  /// the first that answers false and answers false (the failed entry and
  /// those after it stay listed); true when all ran.
  [[nodiscard]] bool runInitializers();
  /// Runs the terminators, releases the objects kept until termination
  /// (newest first), makes both lists whole again for a later start, and
  /// cancels the pending messages of the kernel's own object.
  void terminate();
  bool isStarted() const { return started_; }

  /// The type library of this registry (lent).
  ITypeLibrary* getTypeLibrary() const;
  /// The kernel's own object (lent).
  Object* getKernelObject() const { return kernel_.get(); }

  /// The bucket (0..99) of a key in the name hash.
  static int32_t bucketOf(const char* key);
  static constexpr int32_t kBucketCount = 100;

  /// Names of the initializers not yet run / already run, in list order (for
  /// diagnostics and tests).
  std::vector<std::string> pendingInitializers() const;

 private:
  struct InitEntry {
    InitFunction function;
    int32_t order;
    std::string name;
  };
  struct TermEntry {
    TermFunction function;
    int32_t order;
  };
  struct BucketEntry {
    std::string key;
    const ClassInfo* info;
  };
  void releaseKept();

  std::list<ObjectReference<IUnknown>> exitList_;
  std::list<ObjectReference<IUnknown>> terminateList_;
  ObjectReference<Object> kernel_;
  std::vector<const ClassInfo*> classes_;
  std::vector<BucketEntry> buckets_[kBucketCount];
  std::list<InitEntry> initList_;
  std::list<InitEntry> doneList_;
  std::list<TermEntry> termList_;
  std::list<TermEntry> ranList_;
  bool started_ = false;
};

/// A start-up function entered on construction (in the registry's instance).
/// Build these inside a library's registration function, not as globals.
struct KernelInitializer {
  KernelInitializer(ClassRegistry::InitFunction function, int32_t order, const char* name) {
    ClassRegistry::instance().addInitializer(function, order, name);
  }
};

/// A shut-down function entered on construction; see KernelInitializer.
struct KernelTerminator {
  KernelTerminator(ClassRegistry::TermFunction function, int32_t order) {
    ClassRegistry::instance().addTerminator(function, order);
  }
};
