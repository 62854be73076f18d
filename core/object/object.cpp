#include "core/object/object.h"

#include "core/object/objectguard.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "platform/system/systemlibrary.h"

constinit ClassInfo Object::kClassInfo{ClassInfo::Record{nullptr, "Object", ClassInfo::factoryOf<Object>(), nullptr}};

const void* Object::moduleKey() {
  static const char key = 0;
  return &key;
}

Object::~Object() {
  Extras* e = extras();
  if (e) {
    e->guard->clear();
    e->guard->release();
    e->guard = nullptr;
  }
  // An object nobody watched has no state there: only its entries as an
  // observer are looked for.
  GetSignalHandler()->forgetObject(*subjectSlot() ? asSubject() : nullptr, asObserver());
  delete e;
}

Object::Extras* Object::extras() const {
  const auto bits = reinterpret_cast<uintptr_t>(side_);
  return bits & kExtrasMark ? reinterpret_cast<Extras*>(bits & ~kExtrasMark) : nullptr;
}

ObjectGuard* Object::getGuard() {
  if (Extras* e = extras()) return e->guard;
  auto* e = new Extras;
  e->guard = new ObjectGuard(this);
  SubjectState** slot = &side_;
  GetSignalHandler()->moveSubjectSlot(slot, &e->subject);
  side_ = reinterpret_cast<SubjectState*>(reinterpret_cast<uintptr_t>(e) | kExtrasMark);
  return e->guard;
}

SubjectState** Object::subjectSlot() {
  if (Extras* e = extras()) return &e->subject;
  return &side_;
}

tresult Object::queryInterface(const UID& iid, void** out) {
  if (lendInterface<INativeObject>(this, iid, out)) return kResultOk;
  if (provideInterface<ISubject>(this, iid, out, IUnknown::iid) || provideInterface<IObserver>(this, iid, out) ||
      provideInterface<IObject>(this, iid, out))
    return kResultOk;
  return noInterface(out);
}

void Object::signalChanged() {
  // Values that change many times a second (meters) often have no one
  // listening: then nothing is queued, and nothing allocated.
  ISignalHandler* handler = GetSignalHandler();
  if (!handler->hasObservers(asSubject())) return;
  // Built here rather than through the handler's deferChanged, so it works
  // whatever the registration state. Every value change of every mirrored
  // speaker comes here (a speaker's first synchronisation queues hundreds
  // at once): the queue holds one "changed" message for all of them, made
  // once and never changed, rather than a copy per change. Kept until the
  // process exits, since objects may signal during exit.
  static Message* const changed = new Message(CString::constant(Signals::kChanged));
  handler->deferSignal(asSubject(), changed);
}

int32_t Object::compare(const Object& other) const {
  auto a = reinterpret_cast<uintptr_t>(this), b = reinterpret_cast<uintptr_t>(&other);
  return a == b ? 0 : a > b ? 1 : -1;
}

bool Object::load(const Storage&) { return true; }
bool Object::save(Storage&) const { return true; }
bool Object::toString(String&, int32_t) const { return false; }

int32_t Object::hash(int32_t size) const {
  if (size <= 0) return 0;
  auto a = reinterpret_cast<uintptr_t>(this);
  return static_cast<int32_t>(((a >> 6) & 0x1FFFFFF) % static_cast<uint32_t>(size));
}

Object* Object::getNativeObject(const void* key) { return key == moduleKey() ? this : nullptr; }

void Object::addObserver(IObserver* observer) { GetSignalHandler()->advise(asSubject(), observer); }
void Object::removeObserver(IObserver* observer) { GetSignalHandler()->unadvise(asSubject(), observer); }
void Object::signal(IMessage& message) { GetSignalHandler()->signal(asSubject(), message); }
void Object::deferSignal(IMessage* message) { GetSignalHandler()->deferSignal(asSubject(), message); }

void Object::notify(ISubject*, IMessage&) {}

bool Object::getProperty(Variant&, const CString&) { return false; }
bool Object::setProperty(const CString&, const Variant&) { return false; }
bool Object::invokeMethod(Variant&, IMessage&) { return false; }

bool Object::getPropertyNames(IPropertyCollector& collector) const {
  bool any = false;
  for (const ClassInfo* c = getClassInfo(); c; c = c->getParent()) {
    const PropertyRow* rows = c->getProperties();
    if (!rows) continue;
    if (rows->name) any = true;
    for (; rows->name; ++rows) collector.addPropertyName(rows->name);
  }
  return any;
}

void addObserverOf(IUnknown* subject, IObserver* observer) {
  if (auto s = queryReference<ISubject>(subject)) s->addObserver(observer);
}

void removeObserverOf(IUnknown* subject, IObserver* observer) {
  if (auto s = queryReference<ISubject>(subject)) s->removeObserver(observer);
}
