#include "core/containers/interfacelist.h"

#include "core/containers/interfacelistiterator.h"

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
  if (provideInterface<IInterfaceList>(this, iid, out, IContainer::iid)) return kResultOk;
  return Unknown::queryInterface(iid, out);
}

IIterator* InterfaceList::newIterator() { return new InterfaceListIterator(*this); }

bool InterfaceList::contains(IUnknown* x) const {
  if (!x) return false;
  IUnknown* wanted = queryInterfaceOf<IUnknown>(x);
  if (!wanted) return false;
  bool found = false;
  for (IUnknown* e : items_) {
    IUnknown* identity = queryInterfaceOf<IUnknown>(e);
    found = identity == wanted;
    if (identity) identity->release();
    if (found) break;
  }
  wanted->release();
  return found;
}

bool InterfaceList::append(IUnknown* x, bool retain) {
  if (!x || !items_.append(x)) return false;
  if (retain) x->retain();
  return true;
}

bool InterfaceList::remove(IUnknown* x) { return x && items_.remove(x); }

void InterfaceList::removeAll() {
  List old(std::move(items_));
  for (IUnknown* e : old) e->release();
}
