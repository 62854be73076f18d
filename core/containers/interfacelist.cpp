/*
 * Keeps one counted reference per node: append gains it, removeAll releases it, and remove hands
 * it to the caller. Copying goes through assignment, which empties the target and appends each
 * element with a retain of its own, stopping at the first failure.
 */
#include "core/containers/interfacelist.h"

#include "core/containers/interfacelistiterator.h"
#include "core/object/objectreference.h"

InterfaceList::InterfaceList(const InterfaceList& other) : Unknown(other), IInterfaceList() { *this = other; }

InterfaceList& InterfaceList::operator=(const InterfaceList& other) {
  if (this == &other) return *this;
  removeAll();
  for (IUnknown* e : other.items_)
    if (!append(e, true)) break;
  return *this;
}

InterfaceList::~InterfaceList() { removeAll(); }

tresult InterfaceList::queryInterface(const UID& iid, void** out) {
  return provideInterface<IInterfaceList>(this, iid, out, IContainer::iid) ? kResultOk
                                                                           : Unknown::queryInterface(iid, out);
}

IIterator* InterfaceList::newIterator() { return new InterfaceListIterator(*this); }

bool InterfaceList::contains(IUnknown* x) const {
  // One object may show different pointers for different interfaces, so both sides are compared as
  // IUnknown; remove compares the stored pointer itself.
  auto wanted = queryReference<IUnknown>(x);
  if (!wanted) return false;
  for (IUnknown* e : items_)
    if (queryReference<IUnknown>(e) == wanted) return true;
  return false;
}

bool InterfaceList::append(IUnknown* x, bool retain) {
  // The node comes first, so a failed append leaves x's count unchanged.
  if (!x || !items_.append(x)) return false;
  if (retain) x->retain();
  return true;
}

bool InterfaceList::remove(IUnknown* x) { return x && items_.remove(x); }

void InterfaceList::removeAll() {
  // Detached first, so code run by a release finds this list already empty.
  List old(std::move(items_));
  for (IUnknown* e : old) e->release();
}
