#pragma once

#include "core/object/classinfo.h"
#include "core/object/object.h"
#include "core/text/cstring.h"

/// One registered component class: its name and how to make it.
class ComponentFactoryEntry : public Object {
 public:
  /// Makes a new component (one reference, the caller's) or null; called
  /// with the requested class name, the caller's context (lent) and 0.
  using CreateFunction = Object* (*)(const CString& name, IUnknown* context, int32_t reserved);

  /// name is copied.
  ComponentFactoryEntry(const CString& name, CreateFunction create) : name_(name.str()), create_(create) {}
  /// A class record's factory, which takes no arguments.
  ComponentFactoryEntry(const CString& name, ClassInfo::Factory factory) : name_(name.str()), factory_(factory) {}

  const CString& getName() const { return name_; }
  /// A new component for name and context, or null.
  Object* create(const CString& name, IUnknown* context) const;

 private:
  MutableCString name_;
  CreateFunction create_ = nullptr;
  ClassInfo::Factory factory_ = nullptr;
};
