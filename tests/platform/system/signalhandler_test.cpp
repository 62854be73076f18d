/*
 * Checks both ways a SignalHandler delivers messages: at once through signal, or later through a
 * queue that deferSignal, deferChanged and post fill and pump empties. Recorders write what
 * reaches them to the fixture's log, and the fixture's clock is a plain number that tests move
 * forward, so delays need no waiting. The count of live messages and the destroyed flags of
 * subjects show whether the queue takes and gives back its references. Recorders and subjects on
 * the stack do not deregister themselves, so each registration and pending message has to be gone
 * before its objects leave scope.
 */
#include "platform/system/kernel/signalhandler.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/pumpuntilquiet.h"

namespace {

// Counted test objects built on the bare interfaces (the system library knows
// nothing of the core's classes).
class TestMessage final : public IMessage {
 public:
  // A new message has a count of 1 that belongs to its creator. The live count rises here and
  // falls in the destructor, so 0 means that every reference was given back.
  explicit TestMessage(std::string name) : name(std::move(name)) { ++live; }
  tresult queryInterface(const UID&, void** out) override { return noInterface(out); }
  int32_t retain() override { return ++count; }
  int32_t release() override {
    // The new count is copied first because the member no longer exists after delete.
    int32_t n = --count;
    if (n == 0) delete this;
    return n;
  }
  // The handler never reads a message's contents.
  const CString& getID() const override { std::abort(); }
  int32_t getArgCount() const override { return 0; }
  const Variant& getArg(int32_t) const override { std::abort(); }
  std::string name;
  int32_t count = 1;
  // Shared by all tests of the program: a message leaked by one test also upsets the checks for 0
  // in later ones.
  static int live;
  ~TestMessage() { --live; }
};
int TestMessage::live = 0;

class TestSubject final : public ISubject {
 public:
  explicit TestSubject(SignalHandler& handler, bool* destroyed = nullptr) : handler(handler), destroyed(destroyed) {}
  tresult queryInterface(const UID&, void** out) override { return noInterface(out); }
  int32_t retain() override { return ++count; }
  int32_t release() override {
    int32_t n = --count;
    if (n == 0) {
      if (destroyed) *destroyed = true;
      // The handler must drop its registrations while the subject is still whole, or it would keep
      // pointers to freed memory. The count is already 0 here, so a retain and release pair inside
      // this call would enter this branch a second time.
      handler.forgetObject(this, nullptr);
      delete this;
    }
    return n;
  }
  void addObserver(IObserver* o) override { handler.advise(this, o); }
  void removeObserver(IObserver* o) override { handler.unadvise(this, o); }
  void signal(IMessage& m) override { handler.signal(this, m); }
  void deferSignal(IMessage* m) override { handler.deferSignal(this, m); }
  // The slot lies inside the subject, so whatever the handler reaches through it ends with the
  // subject.
  SubjectState** subjectSlot() override { return &state; }
  SignalHandler& handler;
  SubjectState* state = nullptr;
  int32_t count = 1;
  // Points to a variable of the test, since a deleted subject can no longer be asked.
  bool* destroyed;
};

class Recorder final : public IObserver {
 public:
  explicit Recorder(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
  tresult queryInterface(const UID&, void** out) override { return noInterface(out); }
  // Recorders live on the stack, so references are not counted and release never deletes.
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  void notify(ISubject* subject, IMessage& message) override {
    // The cast holds because every message in these tests is a TestMessage. A null subject marks a
    // posted message: post names only the target, while deferSignal names the subject, which gives
    // "t:2(post)" against "o:1".
    log->push_back(name + ":" + static_cast<TestMessage&>(message).name + (subject ? "" : "(post)"));
    // Runs after the log entry, so whatever the callback sets off is logged later than the message
    // that caused it.
    if (onNotify) onNotify(subject, message);
  }
  std::string name;
  std::vector<std::string>* log;
  std::function<void(ISubject*, IMessage&)> onNotify;
};

class SignalHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda reads the member on each call, so a later "clock += 9" is seen without setting
    // the clock again.
    handler.setClock([this] { return clock; });
    // The returned message carries one reference, which passes to the handler. deferChanged gets
    // its message here, under the id "changed".
    handler.setMessageFactory([](const char* id) -> IMessage* { return new TestMessage(id); });
  }
  IMessage* message(const char* name) { return new TestMessage(name); }
  SignalHandler handler;
  uint64_t clock = 1000;
  std::vector<std::string> log;
};

}  // namespace

TEST_F(SignalHandlerTest, SignalReachesObserversInOrderOnce) {
  TestSubject subject(handler);
  Recorder a("a", &log), b("b", &log);
  EXPECT_EQ(handler.advise(&subject, &a), kResultOk);
  EXPECT_EQ(handler.advise(&subject, &b), kResultOk);
  // Registering twice succeeds but changes nothing: the log below shows a only once, and still
  // ahead of b.
  EXPECT_EQ(handler.advise(&subject, &a), kResultOk);  // already registered
  // This message sits on the stack with a count of 1 that nobody gives up, so balanced retain and
  // release calls never reach the delete.
  TestMessage m("x");
  handler.signal(&subject, m);
  EXPECT_EQ(log, (std::vector<std::string>{"a:x", "b:x"}));
  EXPECT_EQ(handler.unadvise(&subject, &a), kResultOk);
  // An observer that is not registered gives kResultFalse, while a null subject is an invalid
  // argument.
  EXPECT_EQ(handler.unadvise(&subject, &a), kResultFalse);
  EXPECT_EQ(handler.advise(nullptr, &a), kInvalidArgument);
  log.clear();
  handler.signal(&subject, m);
  EXPECT_EQ(log, (std::vector<std::string>{"b:x"}));
  handler.unadvise(&subject, &b);
}

TEST_F(SignalHandlerTest, ObserversRemovedDuringSignalAreSkipped) {
  TestSubject subject(handler);
  Recorder a("a", &log), b("b", &log), c("c", &log);
  handler.advise(&subject, &a);
  handler.advise(&subject, &b);
  handler.advise(&subject, &c);
  // a removes b and itself, and adds a new observer that must wait for the
  // next signal.
  Recorder late("late", &log);
  a.onNotify = [&](ISubject* s, IMessage&) {
    // b is next in turn, so its removal has to take effect within the running walk. Removing a,
    // the observer being called, must not make the walk step over c.
    handler.unadvise(s, &b);
    handler.unadvise(s, &a);
    handler.advise(s, &late);
  };
  TestMessage m("x");
  handler.signal(&subject, m);
  EXPECT_EQ(log, (std::vector<std::string>{"a:x", "c:x"}));
  log.clear();
  handler.signal(&subject, m);
  EXPECT_EQ(log, (std::vector<std::string>{"c:x", "late:x"}));
  // Clears c and late in one call, before the recorders go out of scope.
  handler.forgetObject(&subject, nullptr);
  EXPECT_FALSE(handler.isAdvised(&subject, &c));
}

// An observer lets go of the last reference to the subject that notifies
// it: the observers after it hear nothing, the walk touches nothing freed,
// and the subject's pending message goes with it.
TEST_F(SignalHandlerTest, SubjectDyingDuringItsSignalEndsTheWalk) {
  bool destroyed = false;
  auto* subject = new TestSubject(handler, &destroyed);
  Recorder a("a", &log), b("b", &log);
  handler.advise(subject, &a);
  handler.advise(subject, &b);
  a.onNotify = [&](ISubject* s, IMessage&) {
    handler.cancelSubject(s);  // drops the queue's reference
    s->release();              // and the owner's: the subject dies here
  };
  // The queue takes a reference of its own, so the subject's count goes from 1 to 2. The callback
  // above brings it down to 1 and then to 0, in the middle of signal.
  ASSERT_EQ(handler.deferChanged(subject), kResultOk);
  TestMessage m("x");
  handler.signal(subject, m);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(log, (std::vector<std::string>{"a:x"}));
  EXPECT_EQ(handler.pendingCount(), 0);
  // b was registered only with the subject that has died; forgetting b must not reach into that
  // subject's freed state.
  handler.forgetObject(nullptr, &b);
}

TEST_F(SignalHandlerTest, DeferredMessagesArriveInOrderFromThePump) {
  TestSubject subject(handler);
  Recorder obs("o", &log), target("t", &log);
  handler.advise(&subject, &obs);
  IMessage* m1 = message("1");
  IMessage* m2 = message("2");
  IMessage* m3 = message("3");
  handler.deferSignal(&subject, m1);
  handler.post(&target, m2, 0);
  handler.post(&target, m3, -1);  // delivered like 0
  // The queue holds its own references, so the test can give up its ones before anything is
  // delivered. From here on the messages live only through the queue, and the live count of 0
  // after the pump shows that it let go of them.
  m1->release();
  m2->release();
  m3->release();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(handler.pendingCount(), 3);
  EXPECT_EQ(handler.pump(), 3);
  EXPECT_EQ(log, (std::vector<std::string>{"o:1", "t:2(post)", "t:3(post)"}));
  EXPECT_EQ(TestMessage::live, 0);
  // -1 stands for an empty queue, as 0 would mean that a message is due now.
  EXPECT_EQ(handler.nextDueIn(), -1);
  handler.unadvise(&subject, &obs);
}

TEST_F(SignalHandlerTest, DelayedPostsWaitForTheClock) {
  Recorder target("t", &log);
  IMessage* slow = message("slow");
  IMessage* fast = message("fast");
  IMessage* now = message("now");
  // The clock starts at 1000, so slow is due at 2000, fast at 1010 and now at once. They are
  // queued with the latest first, to show that the due time decides the order and not the order of
  // posting.
  handler.post(&target, slow, 1000);
  handler.post(&target, fast, 10);
  handler.post(&target, now, 0);
  slow->release();
  fast->release();
  now->release();
  EXPECT_EQ(handler.pump(), 1);
  EXPECT_EQ(handler.nextDueIn(), 10);
  // At 1009 fast is still one step early; at 1010 it is due, so a message goes out as soon as the
  // clock equals its time.
  clock += 9;
  EXPECT_EQ(handler.pump(), 0);
  clock += 1;
  EXPECT_EQ(handler.pump(), 1);
  clock += 1000;
  EXPECT_EQ(handler.pump(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"t:now(post)", "t:fast(post)", "t:slow(post)"}));
}

TEST_F(SignalHandlerTest, MessagesQueuedDuringPumpWaitForTheNextPump) {
  Recorder target("t", &log);
  int reposts = 0;
  target.onNotify = [&](ISubject*, IMessage&) {
    // The bound ends the chain after five reposts, so a pump that also delivered new messages
    // would fail the counts below rather than loop forever.
    if (reposts++ < 5) {
      IMessage* again = message("again");
      handler.post(&target, again, 0);
      again->release();
    }
  };
  IMessage* first = message("first");
  handler.post(&target, first, 0);
  first->release();
  EXPECT_EQ(handler.pump(), 1);
  EXPECT_EQ(handler.pump(), 1);
  EXPECT_EQ(log.size(), 2u);
  // The second delivery has posted once more, so one message is still waiting; cancelling drops it
  // together with its reference.
  handler.cancelObserver(&target);
  EXPECT_EQ(handler.pendingCount(), 0);
  EXPECT_EQ(TestMessage::live, 0);
}

TEST_F(SignalHandlerTest, PendingSubjectIsKeptAliveUntilDelivered) {
  bool destroyed = false;
  auto* subject = new TestSubject(handler, &destroyed);
  Recorder obs("o", &log);
  handler.advise(subject, &obs);
  ASSERT_EQ(handler.deferChanged(subject), kResultOk);
  subject->release();  // the owner lets go; the queue still holds it
  EXPECT_FALSE(destroyed);
  // The queue's reference is the last one, so the subject is destroyed inside this call, after its
  // observer was notified.
  EXPECT_EQ(handler.pump(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"o:changed"}));
  EXPECT_TRUE(destroyed);
  // Nothing of the subject is left: the observer's end walks no freed state.
  EXPECT_EQ(handler.pendingCount(), 0);
  handler.forgetObject(nullptr, &obs);
}

TEST_F(SignalHandlerTest, CancelDropsPendingMessagesAndReleasesSubject) {
  bool destroyed = false;
  auto* subject = new TestSubject(handler, &destroyed);
  Recorder obs("o", &log), target("t", &log), other("x", &log);
  handler.advise(subject, &obs);
  handler.deferChanged(subject);
  // Deferred twice on purpose: a single cancelSubject has to give back every reference the queue
  // holds, or the subject would survive it.
  handler.deferChanged(subject);
  IMessage* m = message("m");
  handler.post(&target, m, 0);
  // The same message is queued for two observers. Cancelling one of them must leave the entry of
  // the other, which is the single delivery counted below.
  handler.post(&other, m, 0);
  m->release();
  subject->release();
  EXPECT_FALSE(destroyed);
  handler.cancelSubject(subject);
  EXPECT_TRUE(destroyed);
  handler.cancelObserver(&target);
  EXPECT_EQ(handler.pump(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"x:m(post)"}));
  EXPECT_EQ(TestMessage::live, 0);
}

TEST_F(SignalHandlerTest, DeferChangedNeedsTheMessageFactory) {
  TestSubject subject(handler);
  // deferChanged is given no message and has to create one, so without a factory it can only
  // refuse, and must leave nothing in the queue.
  handler.setMessageFactory(nullptr);
  EXPECT_EQ(handler.deferChanged(&subject), kNotImplemented);
  EXPECT_EQ(handler.pendingCount(), 0);
}

TEST_F(SignalHandlerTest, ForgetObjectDropsRegistrationsAsObserver) {
  TestSubject s1(handler), s2(handler);
  Recorder obs("o", &log);
  handler.advise(&s1, &obs);
  handler.advise(&s2, &obs);
  IMessage* m = message("m");
  handler.post(&obs, m, 0);
  m->release();
  // With a null subject the call covers only the observer role: it takes obs off both subjects and
  // drops the message posted to it.
  handler.forgetObject(nullptr, &obs);
  EXPECT_FALSE(handler.isAdvised(&s1, &obs));
  EXPECT_FALSE(handler.isAdvised(&s2, &obs));
  EXPECT_EQ(handler.pendingCount(), 0);
}

// Many objects ending that never took part, as subjects or as observers,
// never drop a living registration, and forgetting a registered one still
// clears it.
TEST_F(SignalHandlerTest, ObjectsEndingNeverDisturbOthersRegistrations) {
  TestSubject kept(handler), watched(handler);
  Recorder observer("o", &log), watcher("w", &log);
  handler.advise(&kept, &observer);
  handler.advise(&watched, &watcher);
  std::vector<std::unique_ptr<TestSubject>> subjects;
  for (int i = 0; i < 4096; ++i) subjects.push_back(std::make_unique<TestSubject>(handler));
  // Observers at addresses 16 bytes apart over 1.5 MiB (never touched).
  std::vector<char> others(size_t{3} << 19);
  // 1,572,864 bytes in steps of 16 give 98,304 different addresses, and each of the 4096 subjects
  // is named 24 times. The addresses are no real observers, so forgetObject may only compare them,
  // never call through them.
  for (size_t i = 0; i < others.size(); i += 16)
    handler.forgetObject(subjects[(i / 16) % subjects.size()].get(), reinterpret_cast<IObserver*>(others.data() + i));
  TestMessage m("x");
  handler.signal(&kept, m);
  handler.signal(&watched, m);
  EXPECT_EQ(log, (std::vector<std::string>{"o:x", "w:x"}));

  // One registration is cleared through its observer and the other through its subject, so both
  // roles are covered.
  handler.forgetObject(nullptr, &observer);
  handler.forgetObject(&watched, nullptr);
  EXPECT_FALSE(handler.isAdvised(&kept, &observer));
  EXPECT_FALSE(handler.isAdvised(&watched, &watcher));
  log.clear();
  handler.signal(&kept, m);
  handler.signal(&watched, m);
  EXPECT_TRUE(log.empty());
  // Registered again after being forgotten, both are found again.
  handler.advise(&kept, &watcher);
  handler.forgetObject(nullptr, &watcher);
  EXPECT_FALSE(handler.isAdvised(&kept, &watcher));
}

TEST_F(SignalHandlerTest, PumpingUntilQuietDeliversChainsAndFailsOnWorkThatNeverEnds) {
  Recorder target("t", &log);
  auto postNew = [&](const char* name) {
    IMessage* m = message(name);
    handler.post(&target, m, 0);
    m->release();
  };
  // Each delivery posts the next one, for three generations: quiet then.
  int generations = 0;
  target.onNotify = [&](ISubject*, IMessage&) {
    // The first delivery makes 1 and posts, the second makes 2 and posts, the third makes 3 and
    // stops: three log entries.
    if (++generations < 3) postNew("next");
  };
  postNew("first");
  EXPECT_TRUE(pumpUntilQuiet(handler));
  EXPECT_EQ(log, (std::vector<std::string>{"t:first(post)", "t:next(post)", "t:next(post)"}));

  // A handler that always posts itself again: the pump gives up with a
  // failure instead of hanging.
  target.onNotify = [&](ISubject*, IMessage&) { postNew("again"); };
  postNew("again");
  bool quiet = true;
  // pumpUntilQuiet reports a test failure of its own when it gives up. The macro catches that
  // failure and demands its text, so this test passes only if it is raised.
  EXPECT_NONFATAL_FAILURE(quiet = pumpUntilQuiet(handler, 50), "never quieted down");
  EXPECT_FALSE(quiet);
  // Each of the 50 rounds delivers one message, on top of the three from the chain above.
  EXPECT_EQ(log.size(), 3u + 50u);
  // The last delivery has posted again, so a message for target is still queued and must go before
  // target leaves scope.
  handler.cancelObserver(&target);
  EXPECT_EQ(TestMessage::live, 0);
}
