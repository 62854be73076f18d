#pragma once

#include "base/containers/vector.h"
#include "simulator/core/params/paramdescriptor.h"

namespace Core::Portable {

class IParamObserver;
class Parameter;

// The parameters of one component, made from descriptor rows and owned.
//
// Names are told apart by their djb2 hash alone (`Component::findParameter`),
// so `create` checks every new name against the names already in the list:
// a row whose name hash equals that of an earlier parameter is still added
// (its id still finds it), but it is counted in `countNameCollisions` and
// reported on stderr, so a table change that aliases two names shows up in
// the tests of that table.
class ParameterList {
 public:
  ParameterList() = default;
  // Deletes every parameter.
  ~ParameterList();

  // The owner every new parameter reports to (lent). Set before `create`.
  void setOwner(IParamObserver* owner) { this->owner = owner; }
  IParamObserver* getOwner() const { return owner; }
  // Whether new parameters tell their owner kinds 3 and 4. Off by default;
  // set before `create`.
  void setNotifyOwner(bool state) { notifyOwner = state; }
  bool getNotifyOwner() const { return notifyOwner; }

  // Reserves room for `count` parameters; false when memory is short.
  [[nodiscard]] bool reserve(int count);

  // Makes one parameter from `row` (lent, must outlive the parameter) and
  // appends it: type 2 a ListParam, 4 a StringParam, 5 an AliasParam, 6 a
  // ColorParam, anything else a NumericParam. Returns the new parameter,
  // lent, or null (nothing added) for a null row or when memory is short.
  [[nodiscard]] Parameter* create(const ParamDescriptor* row);
  // Creates one parameter per row of `table`, in order. False when a row
  // could not be added (the rows before it stay).
  [[nodiscard]] bool createAll(const ParamDescriptor* table, int count);

  // The parameter with `id` (binary search while the ids came in rising
  // order, else a scan), or null. Lent.
  Parameter* findById(int32_t id) const;
  // The first parameter whose name hash equals `hash`, or null. Lent.
  Parameter* findByHash(int32_t hash) const;

  // Deletes every parameter (each tells its observers kind 5).
  void clear();

  int count() const;
  // The parameter at `index`, or null outside the list. Lent.
  Parameter* at(int index) const;

  int countPersistent() const { return persistentCount; }
  int countPublic() const { return publicCount; }
  bool isSortedById() const { return sortedById; }
  // How many parameters were added whose name hash equals that of an
  // earlier one in this list. 0 for every sound table.
  int countNameCollisions() const { return nameCollisions; }

 private:
  ParameterList(const ParameterList&) = delete;
  ParameterList& operator=(const ParameterList&) = delete;

  bool notifyOwner = false;
  IParamObserver* owner = nullptr;
  Core::Vector<Parameter*> parameters;
  int persistentCount = 0;
  int publicCount = 0;
  bool sortedById = true;
  int nameCollisions = 0;
};

}  // namespace Core::Portable
