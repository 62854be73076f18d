#pragma once

#include "core/object/objectreference.h"
#include "params/parameters/iobjectholder.h"

/// The IObjectHolder part embedded in a parameter: holds one retained
/// object and answers queryInterface, retain and release on behalf of its
/// owner (whose identity and count it shares).
class ObjectHolder final : public IObjectHolder {
 public:
  /// owner: the parameter this part belongs to (lent; it outlives the part).
  explicit ObjectHolder(IUnknown* owner) : owner_(owner) {}
  ObjectHolder(const ObjectHolder&) = delete;
  ObjectHolder& operator=(const ObjectHolder&) = delete;

  /// The owner's answers.
  tresult queryInterface(const UID& iid, void** out) override { return owner_->queryInterface(iid, out); }
  int32_t retain() override { return owner_->retain(); }
  int32_t release() override { return owner_->release(); }

  IUnknown* getObject() const override { return object_.get(); }
  void setObject(IUnknown* object) override;

 private:
  IUnknown* owner_;
  ObjectReference<IUnknown> object_;
};
