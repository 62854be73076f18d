/*
 * Builds a component's parameters from descriptor rows, keeps them in the order they were added
 * and deletes them again. create picks the class by row type, copies the list's owner settings
 * into the new parameter and updates the counters and the sorted flag. findById relies on that
 * flag to choose between a binary search and a scan. Changing the owner settings later leaves
 * existing parameters as they are.
 */
#include "simulator/core/params/parameterlist.h"

#include <cstdio>
#include <new>

#include "simulator/core/params/aliasparam.h"
#include "simulator/core/params/colorparam.h"
#include "simulator/core/params/listparam.h"
#include "simulator/core/params/numericparam.h"
#include "simulator/core/params/stringparam.h"

namespace Core::Portable {

ParameterList::~ParameterList() { clear(); }

bool ParameterList::reserve(int count) {
  // The count is the total wanted, not extra room, and a smaller one never shrinks the list.
  if (count <= parameters.getCapacity()) return true;
  return parameters.setCapacity(count);
}

Parameter* ParameterList::create(const ParamDescriptor* row) {
  if (row == nullptr) return nullptr;
  // Room is made before the parameter exists, so a failed growth cannot leave an object that no
  // list owns.
  if (parameters.count() == parameters.getCapacity() && !parameters.setCapacity(parameters.count() + 1)) return nullptr;

  Parameter* parameter = nullptr;
  switch (row->type) {
    case ParamDescriptor::kList:
      parameter = new (std::nothrow) ListParam(row);
      break;
    case ParamDescriptor::kString:
      parameter = new (std::nothrow) StringParam(row);
      break;
    case ParamDescriptor::kAlias:
      parameter = new (std::nothrow) AliasParam(row);
      break;
    case ParamDescriptor::kColor:
      parameter = new (std::nothrow) ColorParam(row);
      break;
    default:
      parameter = new (std::nothrow) NumericParam(row);
      break;
  }
  if (parameter == nullptr) return nullptr;

  // Names are told apart by hash alone: two equal hashes in one list would
  // make the later parameter unreachable by name.
  for (Parameter* other : parameters) {
    if (other->getNameHash() == parameter->getNameHash()) {
      nameCollisions++;
      std::fprintf(stderr, "parameter \"%s\" (id %d) has the same name hash as \"%s\" (id %d)\n", row->name,
                   int(row->id), other->getName(), int(other->getId()));
      // One match is enough: three parameters sharing a hash give a count of 2, one for each later
      // arrival.
      break;
    }
  }

  Parameter* last = parameters.last();
  // Comparing with the last id is enough, because the ids before it are already in order. Ids 1,
  // 5, 3 turn the flag off at 3, and it stays off until clear().
  if (sortedById && last != nullptr && row->id < last->getId()) sortedById = false;

  parameter->setOwner(owner);
  parameter->setNotifyOwner(notifyOwner);
  (void)parameters.add(parameter);  // room was made above
  // Flags 2 (persistent) raise both counters; flags 6 (persistent and private) raise only this
  // one.
  if ((row->flags & ParamDescriptor::kPersistent) != 0) persistentCount++;
  if ((row->flags & ParamDescriptor::kPrivate) == 0) publicCount++;
  return parameter;
}

bool ParameterList::createAll(const ParamDescriptor* table, int count) {
  if (table == nullptr) return count <= 0;
  // Growing once for the whole table means a shortage of list room is found before any row is
  // added.
  if (!reserve(parameters.count() + count)) return false;
  for (int i = 0; i < count; i++)
    if (create(&table[i]) == nullptr) return false;
  return true;
}

Parameter* ParameterList::findById(int32_t id) const {
  if (sortedById) {
    int low = 0;
    int high = parameters.count() - 1;
    while (low <= high) {
      int middle = low + (high - low) / 2;
      int32_t middleId = parameters[middle]->getId();
      if (middleId == id) return parameters[middle];
      if (middleId < id)
        low = middle + 1;
      else
        high = middle - 1;
    }
    return nullptr;
  }
  for (Parameter* parameter : parameters)
    if (parameter->getId() == id) return parameter;
  return nullptr;
}

Parameter* ParameterList::findByHash(int32_t hash) const {
  for (Parameter* parameter : parameters)
    if (parameter->getNameHash() == hash) return parameter;
  return nullptr;
}

void ParameterList::clear() {
  // Each parameter tells its observers on the way out; an observer may
  // look the list up, so take them out one at a time from the end.
  while (!parameters.isEmpty()) {
    Parameter* parameter = parameters.last();
    // Removing from the end keeps the remaining ids in order, so findById still works for
    // observers called during the loop.
    parameters.removeLast();
    parameter->announceDestruction();
    delete parameter;
  }
  parameters.removeAll();
  persistentCount = 0;
  publicCount = 0;
  sortedById = true;
  nameCollisions = 0;
}

int ParameterList::count() const { return parameters.count(); }

Parameter* ParameterList::at(int index) const { return parameters.at(index); }

}  // namespace Core::Portable
