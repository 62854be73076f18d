/*
 * Exercises the object base class: reference counting, interface queries, class information and
 * casts, signals to observers, and the ObjectReference holder. The small classes declared first
 * give the cast and description tests a tree to walk, with Circle and Square below an abstract
 * Shape. A new object starts with one reference that belongs to its creator, and the expected
 * counts follow from that. The signal tests share a single SignalHandler, whose queued messages
 * are delivered by pump(). A test that leaves messages queued would therefore upset the exact
 * counts another one expects.
 */
#include "core/object/object.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/object/classregistry.h"
#include "core/signals/message.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/system/systemlibrary.h"

namespace {

// Cannot be instantiated through its class info, but still takes part in casts as the parent of
// Circle and Square.
class Shape : public Object {
  DECLARE_CLASS_ABSTRACT(Shape, Object)
};
DEFINE_CLASS_ABSTRACT(Shape, Object, "Shape");

// The row with the null name ends the table; without it a reader would run past the array. Names
// are reported in row order.
const PropertyRow kCircleProperties[] = {{"radius", 2, 0}, {"area", 2, 0}, {nullptr, 0, 0}};
const PropertyRow kShapeless[] = {{nullptr, 0, 0}};

class Circle : public Shape {
  DECLARE_CLASS(Circle, Shape)
 public:
  Circle() = default;
  // A handwritten copy constructor copies just what it lists, so a new field has to be added here
  // to survive copying. The clone check below expects radius to arrive.
  Circle(const Circle& other) : Shape(other), radius(other.radius) {}
  int radius = 1;
};
DEFINE_CLASS(Circle, Shape, "Circle", .properties = kCircleProperties);

class Square : public Shape {
  DECLARE_CLASS(Square, Shape)
};
DEFINE_CLASS(Square, Shape, "Square");

// Retains and releases itself while dying: must not be destroyed twice.
class Clingy : public Object {
 public:
  // Static, so that it can still be read once the object is gone.
  static int destructions;
  ~Clingy() override {
    ++destructions;
    // This pair can bring the count back to zero while the destructor is running. If that started
    // a second deletion, the counter would go past 1.
    retain();
    release();
  }
};
int Clingy::destructions = 0;

// Lives on the stack, so retain() and release() count nothing and never delete. Both ways of
// reporting a property end up in the same list.
struct Names final : IPropertyCollector {
  std::vector<std::string> names;
  tresult queryInterface(const UID&, void** out) override { return noInterface(out); }
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  void addPropertyName(const char* name) override { names.push_back(name); }
  void addProperty(const CString& name, const CString&, int32_t) override { names.push_back(name.str()); }
};

}  // namespace

TEST(Object, CountingProtocol) {
  auto* o = new Object;
  // retain() and release() return the new count. A result of 0 means the object is gone and the
  // pointer must not be used again.
  EXPECT_EQ(o->getRetainCount(), 1);
  EXPECT_EQ(o->retain(), 2);
  EXPECT_EQ(o->release(), 1);
  EXPECT_EQ(o->release(), 0);

  auto* c = new Clingy;
  EXPECT_EQ(c->release(), 0);
  EXPECT_EQ(Clingy::destructions, 1);
}

TEST(Object, InterfaceLookup) {
  auto* o = new Object;
  void* unknown = nullptr;
  void* subject = nullptr;
  ASSERT_EQ(o->queryInterface(IUnknown::iid, &unknown), kResultOk);
  ASSERT_EQ(o->queryInterface(ISubject::iid, &subject), kResultOk);
  // An object with several interfaces has several addresses. Asking for IUnknown must give the
  // same one each time, here the ISubject part, so that two pointers can be compared for identity.
  EXPECT_EQ(unknown, subject);
  EXPECT_EQ(unknown, static_cast<void*>(o->asSubject()));
  // The creator's reference plus one for each of the two queries.
  EXPECT_EQ(o->getRetainCount(), 3);
  void* native = nullptr;
  // This interface is lent, so it has no matching release() at the end of the test.
  ASSERT_EQ(o->queryInterface(INativeObject::iid, &native), kResultOk);
  EXPECT_EQ(o->getRetainCount(), 3);  // not retained
  void* observer = nullptr;
  void* object = nullptr;
  EXPECT_EQ(o->queryInterface(IObserver::iid, &observer), kResultOk);
  EXPECT_EQ(o->queryInterface(IObject::iid, &object), kResultOk);
  EXPECT_EQ(o->getRetainCount(), 5);
  // Starts out non-null to show that a failed query clears the output.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(o->queryInterface(IMessage::iid, &none), kNoInterface);
  EXPECT_EQ(none, nullptr);
  // Every interface counts for the whole object.
  static_cast<IObserver*>(observer)->release();
  static_cast<IObject*>(object)->release();
  static_cast<ISubject*>(subject)->release();
  static_cast<IUnknown*>(unknown)->release();
  // Four releases have brought the count from 5 to 1, so this one destroys the object.
  EXPECT_EQ(o->release(), 0);
}

TEST(Object, BaseOperations) {
  auto a = makeObject<Object>();
  auto b = makeObject<Object>();
  EXPECT_EQ(a->compare(*a), 0);
  // Which of two distinct objects comes first is not fixed, but swapping them must flip the sign,
  // or sorting would be inconsistent.
  EXPECT_EQ(a->compare(*b), -b->compare(*a));
  EXPECT_NE(a->compare(*b), 0);
  EXPECT_TRUE(a->equals(*a));
  EXPECT_FALSE(a->equals(*b));
  // hash(n) lies in 0..n-1; a size of 0 has no such range and gives 0.
  EXPECT_EQ(a->hash(0), 0);
  EXPECT_GE(a->hash(7), 0);
  EXPECT_LT(a->hash(7), 7);
  String out("kept");
  EXPECT_FALSE(a->toString(out));
  // A failed conversion must leave the caller's text as it was.
  EXPECT_EQ(out, String("kept"));
  Variant v;
  EXPECT_FALSE(a->getProperty(v, "x"));
  EXPECT_FALSE(a->setProperty("x", v));
  Object* copy = a->clone();
  EXPECT_TRUE(copy->isClass(&Object::kClassInfo));
  EXPECT_NE(copy, a);
  copy->release();
}

TEST(Object, ClassTreeAndCasts) {
  auto c = makeObject<Circle>();
  c->radius = 5;
  EXPECT_TRUE(c->isClass(&Circle::kClassInfo));
  // isClass() wants the exact class, while canCast() also accepts its ancestors.
  EXPECT_FALSE(c->isClass(&Shape::kClassInfo));
  EXPECT_TRUE(c->canCast(&Circle::kClassInfo));
  EXPECT_TRUE(c->canCast(&Shape::kClassInfo));
  EXPECT_TRUE(c->canCast(&Object::kClassInfo));
  EXPECT_FALSE(c->canCast(&Square::kClassInfo));

  IUnknown* u = c->asUnknown();
  EXPECT_EQ(unknownCast<Circle>(u), c);
  EXPECT_EQ(unknownCast<Shape>(u), c);
  EXPECT_EQ(unknownCast<Square>(u), nullptr);
  EXPECT_EQ(unknownCast<Circle>(nullptr), nullptr);
  EXPECT_EQ(c->getRetainCount(), 1);  // borrowed

  Object* copy = c->clone();
  auto* circle = unknownCast<Circle>(copy->asUnknown());
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->radius, 5);
  // The clone starts its own count and does not inherit the original's. circle is a borrowed view
  // of copy, so the single release() below is enough.
  EXPECT_EQ(circle->getRetainCount(), 1);
  copy->release();

  Names names;
  EXPECT_TRUE(c->getPropertyNames(names));
  // The closing null row is not reported.
  EXPECT_EQ(names.names, (std::vector<std::string>{"radius", "area"}));
  c.reset();

  // A non-Object and a foreign module's object give null.
  struct Foreign final : INativeObject {
    tresult queryInterface(const UID& iid, void** out) override {
      // Foreign does answer the query for INativeObject and then returns null from
      // getNativeObject(). unknownCast must pass that null on rather than take the answered query
      // as success.
      return lendInterface<INativeObject>(this, iid, out) ? kResultOk : noInterface(out);
    }
    int32_t retain() override { return 1; }
    int32_t release() override { return 1; }
    Object* getNativeObject(const void*) override { return nullptr; }
  } foreign;
  EXPECT_EQ(unknownCast<Object>(&foreign), nullptr);
}

TEST(Object, ClassDescription) {
  IClassDescription* d = Circle::kClassInfo.description();
  EXPECT_EQ(d->getParent(), &Shape::kClassInfo);
  EXPECT_EQ(d->getFlags(), IClassDescription::kScriptable);
  EXPECT_EQ(Shape::kClassInfo.getFlags(), IClassDescription::kAbstract);
  EXPECT_STREQ(d->getPersistentName(), "Circle");
  // An abstract class has nothing to create, so callers must check for null.
  EXPECT_EQ(Shape::kClassInfo.createInstance(), nullptr);
  IObject* made = d->createInstance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getClassInfo(), &Circle::kClassInfo);
  made->release();
  void* out = nullptr;
  EXPECT_EQ(Circle::kClassInfo.queryInterface(IClassDescription::iid2, &out), kResultOk);
  EXPECT_EQ(out, static_cast<IClassDescription*>(&Circle::kClassInfo));
  // Class info is a static object and is not really counted, which is why the pointer obtained by
  // the query above needs no release.
  EXPECT_EQ(Circle::kClassInfo.retain(), 1);
  (void)kShapeless;
}

TEST(Object, SignalChangedIsDeliveredLaterAndKeepsSubjectAlive) {
  struct Watcher : Object {
    int changes = 0;
    void notify(ISubject*, IMessage& m) override {
      if (m.getID() == Signals::kChanged) ++changes;
    }
  };
  auto watcher = makeObject<Watcher>();
  auto subject = makeObject<Object>();
  subject->addObserver(watcher->asObserver());
  subject->signalChanged();
  // signalChanged() just queues the message; observers hear of it from pump().
  EXPECT_EQ(watcher->changes, 0);
  subject.reset();  // pending "changed" keeps it alive
  // pump() returns the number of messages delivered. The queue held the last reference to the
  // subject, so the subject may go once this one is done.
  EXPECT_EQ(SignalHandler::instance().pump(), 1);
  EXPECT_EQ(watcher->changes, 1);
}

TEST(Object, DeferChangedUsesTheCoreMessage) {
  struct Watcher : Object {
    std::string seen;
    void notify(ISubject* subject, IMessage& m) override {
      seen = m.getID().str();
      EXPECT_NE(subject, nullptr);
    }
  };
  auto watcher = makeObject<Watcher>();
  auto subject = makeObject<Object>();
  subject->addObserver(watcher->asObserver());
  // Goes to the handler directly instead of through signalChanged(), and must arrive under the
  // same message id.
  EXPECT_EQ(GetSignalHandler()->deferChanged(subject->asSubject()), kResultOk);
  SignalHandler::instance().pump();
  EXPECT_EQ(watcher->seen, "changed");
}

TEST(Object, DyingObjectLeavesNoStaleState) {
  // An observer that dies while still registered, or with posts pending, is
  // forgotten by the handler.
  auto subject = makeObject<Object>();
  auto* observer = new Object;
  // Outlives the object it points to. After the release below it may serve as an address to look
  // up, but must not be called.
  IObserver* seen = observer->asObserver();
  subject->addObserver(seen);
  auto m = makeObject<Message>("ping");
  GetSignalHandler()->post(seen, m.get(), 0);
  m.reset();
  // Neither the registration nor the queued post holds a reference to the observer, so this
  // destroys it. A queued change, by contrast, keeps its subject alive.
  observer->release();
  EXPECT_FALSE(SignalHandler::instance().isAdvised(subject->asSubject(), seen));
  EXPECT_EQ(SignalHandler::instance().pendingCount(), 0);
  Message hello("hello");
  // signal() delivers at once, so a leftover registration would be called through a dangling
  // pointer here.
  subject->signal(hello);  // nobody left to call
}

TEST(Object, ObserverHelpers) {
  struct Counter : Object {
    int count = 0;
    void notify(ISubject*, IMessage&) override { ++count; }
  };
  auto subject = makeObject<Object>();
  auto counter = makeObject<Counter>();
  addObserverOf(subject->asUnknown(), counter->asObserver());
  // A null subject is accepted and ignored, so callers need no check of their own.
  addObserverOf(nullptr, counter->asObserver());
  Message m("x");
  subject->signal(m);
  removeObserverOf(subject->asUnknown(), counter->asObserver());
  subject->signal(m);
  // The first signal is counted; the second comes after the removal.
  EXPECT_EQ(counter->count, 1);
}

#include "core/object/objectreference.h"

TEST(ObjectReference, HoldsOneReference) {
  auto* o = new Object;
  {
    // Building from a raw pointer adds a reference and leaves the creator's own in place.
    ObjectReference<Object> a(o);
    EXPECT_EQ(o->getRetainCount(), 2);
    ObjectReference<Object> b(a);
    EXPECT_EQ(o->getRetainCount(), 3);
    ObjectReference<Object> c;
    c = b;
    EXPECT_EQ(o->getRetainCount(), 4);
    ObjectReference<Object>& same = c;
    c = same;  // self-assignment keeps the reference
    EXPECT_EQ(o->getRetainCount(), 4);
    b.reset();
    EXPECT_FALSE(b);
    b.reset();  // a second release does nothing
    EXPECT_EQ(o->getRetainCount(), 3);
    // Moving hands over the reference that c held, so the count stays at 3: the creator, a and
    // moved.
    ObjectReference<Object> moved(std::move(c));
    EXPECT_EQ(o->getRetainCount(), 3);
    EXPECT_EQ(moved.get(), o);
  }
  // Leaving the block dropped a and moved, 3 - 2 = 1.
  EXPECT_EQ(o->getRetainCount(), 1);
  auto adopted = ObjectReference<Object>::adopt(o);  // takes over the creator's reference
  EXPECT_EQ(o->getRetainCount(), 1);
}

TEST(ObjectReference, ConvertsAndHandsOverWithoutCountingTwice) {
  // Another test also destroys a Clingy, so the count has to start afresh.
  Clingy::destructions = 0;
  auto made = makeObject<Clingy>();
  EXPECT_EQ(made->getRetainCount(), 1);
  ObjectReference<Object> shared = made;  // from a derived class: shares
  EXPECT_EQ(made->getRetainCount(), 2);
  // The query already returns a counted pointer, so the holder must take it over without retaining
  // again: 2 becomes 3, not 4.
  ObjectReference<IObserver> observer = queryReference<IObserver>(made->asUnknown());
  EXPECT_EQ(made->getRetainCount(), 3);
  EXPECT_EQ(observer, made->asObserver());
  EXPECT_EQ(queryReference<IObserver>(nullptr), nullptr);
  observer = nullptr;
  EXPECT_EQ(made->getRetainCount(), 2);

  ObjectReference<Object> taken = std::move(made);  // moves: no count
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(taken->getRetainCount(), 2);
  auto back = staticReferenceCast<Clingy>(std::move(taken));
  EXPECT_EQ(taken, nullptr);
  EXPECT_EQ(back, shared);
  // detach() gives up the pointer without releasing it. The two references are now raw and shared.
  Clingy* raw = back.detach();  // the caller's reference now
  EXPECT_EQ(raw->getRetainCount(), 2);
  shared.reset();
  EXPECT_EQ(Clingy::destructions, 0);
  // Takes over the reference raw stands for and drops it at once. Retaining here would leave the
  // count at 1 and the object alive.
  adoptReference(raw).reset();
  EXPECT_EQ(Clingy::destructions, 1);
}
