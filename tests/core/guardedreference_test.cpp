// A watcher's reference that owns nothing: it reads the object while the
// object lives and null once it is freed, also from inside the object's
// own destruction, instead of a dangling pointer.

#include "core/object/guardedreference.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/signals/message.h"
#include "platform/system/kernel/signalhandler.h"

namespace {

/// Runs a probe from its destructor, as an observer of its going would.
class Watched : public Object {
 public:
  ~Watched() override {
    if (probe) probe();
  }
  std::function<void()> probe;
};

}  // namespace

TEST(GuardedReference, ReadsTheObjectWhileItLivesAndNullOnceItIsFreed) {
  auto object = makeObject<Watched>();
  GuardedReference<Watched> watcher(object.get());
  GuardedReference<Watched> copy = watcher;
  EXPECT_EQ(watcher.get(), object.get());
  EXPECT_EQ(object->getRetainCount(), 1) << "a watcher holds no reference";

  Watched* seenWhileDying = object.get();
  object->probe = [&] { seenWhileDying = watcher.get(); };
  object = nullptr;
  EXPECT_EQ(seenWhileDying, nullptr) << "a dying object reads as gone";
  EXPECT_EQ(watcher.get(), nullptr);
  EXPECT_EQ(copy.get(), nullptr);
  EXPECT_FALSE(watcher);

  // Watching another object and letting go.
  auto other = makeObject<Watched>();
  watcher.assign(other.get());
  EXPECT_TRUE(watcher == other.get());
  watcher = nullptr;
  EXPECT_EQ(watcher.get(), nullptr);
  EXPECT_NE(other.get(), nullptr);
}

// The count an object has while it dies is also a count a living object
// can reach: held exactly that many times, it still reads as alive.
TEST(GuardedReference, AnObjectHeldAsOftenAsTheDyingCountStillLives) {
  auto object = makeObject<Watched>();
  GuardedReference<Watched> watcher(object.get());
  while (object->getRetainCount() < Unknown::kDyingCount) object->retain();
  ASSERT_EQ(object->getRetainCount(), Unknown::kDyingCount);
  EXPECT_EQ(watcher.get(), object.get());
  while (object->getRetainCount() > 1) object->release();

  Watched* seenWhileDying = object.get();
  object->probe = [&] { seenWhileDying = watcher.get(); };
  object = nullptr;
  EXPECT_EQ(seenWhileDying, nullptr);
}

TEST(GuardedReference, ACopiedObjectHasAGuardOfItsOwn) {
  auto original = makeObject<Watched>();
  GuardedReference<Object> watcher(original.get());
  auto copy = ObjectReference<Object>::adopt(original->clone());
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_NE(copy->getGuard(), original->getGuard());
  original = nullptr;
  EXPECT_EQ(watcher.get(), nullptr);
  GuardedReference<Object> copyWatcher(copy.get());
  EXPECT_EQ(copyWatcher.get(), copy.get());
}

// The guard and the object's observers share one pointer of the object:
// a guard taken while the object is observed with a message pending keeps
// both, and the object's end still reads null and leaves no registration.
TEST(GuardedReference, AGuardTakenWhileObservedKeepsObserversAndPendingMessages) {
  struct Counter : Object {
    void notify(ISubject*, IMessage&) override { ++heard; }
    int heard = 0;
  };
  auto counter = makeObject<Counter>();
  auto object = makeObject<Watched>();
  object->addObserver(counter->asObserver());
  object->signalChanged();
  GuardedReference<Watched> watcher(object.get());
  SignalHandler::instance().pump();
  EXPECT_EQ(counter->heard, 1);
  Message hello("hello");
  object->signal(hello);
  EXPECT_EQ(counter->heard, 2);
  EXPECT_TRUE(SignalHandler::instance().isAdvised(object->asSubject(), counter->asObserver()));

  object = nullptr;
  EXPECT_EQ(watcher.get(), nullptr);
  EXPECT_EQ(SignalHandler::instance().pendingCount(), 0);
  counter = nullptr;  // its end walks no state of the freed object
}
