/*
 * Covers messages and the ways they travel. The first tests look at what a message owns, how its
 * arguments are bounded and how scripts reach it; the rest send messages through slots connected
 * to a subject and through named channels joining sources and sinks. Reference counts and recorded
 * ids serve as evidence of who still holds or hears what.
 */
#include "core/signals/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "core/signals/signalsink.h"
#include "core/signals/signalslot.h"
#include "core/signals/signalsource.h"
#include "platform/system/kernel/signalhandler.h"

TEST(Message, ArgumentsAreOwned) {
  Object* o[4] = {new Object, new Object, new Object, new Object};
  auto first = makeObject<Message>("objects");
  for (Object* x : o) {
    Variant v;
    v.setObject(x->asUnknown());
    first->addArg(v);  // made owned
  }
  // One reference comes from new and one from the message's argument. The clone adds a third, so
  // after first and the test let go, exactly one is left.
  EXPECT_EQ(o[0]->getRetainCount(), 2);
  auto* copy = static_cast<Message*>(first->clone());
  EXPECT_EQ(o[0]->getRetainCount(), 3);
  first.reset();
  for (Object* x : o) x->release();  // only the copy keeps them now
  EXPECT_EQ(copy->getArgCount(), 4);
  EXPECT_EQ(copy->getArg(3).asObject(), o[3]->asUnknown());
  EXPECT_EQ(o[3]->getRetainCount(), 1);
  // clone() hands its reference to the caller, and releasing it frees the copy along with the four
  // objects.
  copy->release();
}

TEST(Message, IdsAndArgumentBounds) {
  Message m("changed", Variant(1), Variant("two"));
  EXPECT_TRUE(m.hasId("changed"));
  EXPECT_TRUE(m.hasId(CString("changed")));
  EXPECT_FALSE(m.hasId("Changed"));
  // A null id matches only a message that has no id, as the next line shows.
  EXPECT_FALSE(m.hasId(nullptr));
  EXPECT_TRUE(Message().hasId(nullptr));
  EXPECT_EQ(m.getArgCount(), 2);
  // An index outside the arguments gives an empty variant, below zero as well as past the end.
  EXPECT_TRUE(m.getArg(2).isEmpty());
  EXPECT_TRUE(m.getArg(-1).isEmpty());

  Message full("full");
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(full.addArg(Variant(i)));
  // A message holds at most eight arguments; the ninth is refused and the first eight stay as they
  // were.
  EXPECT_FALSE(full.addArg(Variant(9)));
  EXPECT_TRUE(full.getArg(8).isEmpty());
  EXPECT_EQ(full.getArg(7).asInt(), 7);
  Message copied(static_cast<const IMessage&>(full));
  EXPECT_EQ(copied.getArgCount(), 8);
  EXPECT_EQ(copied.getID().getBuffer(), full.getID().getBuffer());  // id shared

  // A borrowed argument of another message stays borrowed in the copy.
  struct Foreign final : IMessage {
    CString id{"foreign"};
    Variant arg;
    tresult queryInterface(const UID&, void** out) override { return noInterface(out); }
    int32_t retain() override { return 1; }
    int32_t release() override { return 1; }
    const CString& getID() const override { return id; }
    // Claims more arguments than a Message can hold, so the copy has to stop at eight instead of
    // trusting the count.
    int32_t getArgCount() const override { return 12; }
    const Variant& getArg(int32_t) const override { return arg; }
  } foreign;
  auto o = makeObject<Object>();
  foreign.arg.setObject(o->asUnknown());
  Message fromForeign(foreign);
  EXPECT_EQ(fromForeign.getArgCount(), 8);
  EXPECT_FALSE(fromForeign.getArg(0).isOwned());
  // The borrowed variants take no reference, so the object must outlive any use of them through
  // the copy.
  EXPECT_EQ(o->getRetainCount(), 1);
}

TEST(Message, Scripting) {
  Message m("first", Variant(10), Variant(20));
  Variant v;
  EXPECT_TRUE(m.getProperty(v, "id"));
  EXPECT_EQ(v, Variant("first"));
  EXPECT_TRUE(m.getProperty(v, "argCount"));
  EXPECT_EQ(v.asInt(), 2);
  EXPECT_TRUE(m.setProperty("id", Variant("second")));
  EXPECT_TRUE(m.hasId("second"));
  EXPECT_FALSE(m.getProperty(v, "nothing"));
  // The index arrives as a float and is truncated: 1.9 becomes 1 and selects the second argument,
  // 20. Rounding would give 2, which is out of range.
  Message call("getArg", Variant(1.9));
  EXPECT_TRUE(m.invokeMethod(v, call));
  EXPECT_EQ(v.asInt(), 20);
  Message count("getArgCount");
  EXPECT_TRUE(m.invokeMethod(v, count));
  EXPECT_EQ(v.asInt(), 2);
  Message unknown("explode");
  EXPECT_FALSE(m.invokeMethod(v, unknown));
  void* out = nullptr;
  ASSERT_EQ(m.queryInterface(IMessage::iid, &out), kResultOk);
  // Gives back the reference the query added; the message itself lives on the stack.
  static_cast<IMessage*>(out)->release();
}

namespace {

class Listener {
 public:
  std::vector<std::string> seen;
  void onMessage(IMessage& m) { seen.push_back(m.getID().str()); }
};

// A subject that says "destroyed" from its destructor, as observed classes do.
class Announcer : public Object {
 public:
  ~Announcer() override {
    Message destroyed(Signals::kDestroyed);
    signal(destroyed);
  }
};

}  // namespace

TEST(SignalSlot, FilterAndDestroyed) {
  Listener listener;
  SignalSlotList slots;
  auto subject = makeObject<Announcer>();
  // A null filter lets every message through, while the slot below passes on only "changed". The
  // list owns both slots, so these pointers are good only until removeAll.
  SignalSlot* all = slots.connect(subject->asSubject(), nullptr, &listener, &Listener::onMessage);
  SignalSlot* changedOnly = slots.connect(subject->asSubject(), "changed", &listener, &Listener::onMessage);
  EXPECT_TRUE(all->isAdvised());
  Message changed("changed"), other("other");
  subject->signal(changed);
  subject->signal(other);
  EXPECT_EQ(listener.seen, (std::vector<std::string>{"changed", "changed", "other"}));
  listener.seen.clear();
  subject.reset();  // "destroyed": both slots unregister and forget it
  // The listener hears this once, through the unfiltered slot. The filtered slot does not pass it
  // on but still drops its subject, as checked below.
  EXPECT_EQ(listener.seen, (std::vector<std::string>{"destroyed"}));
  EXPECT_FALSE(all->isAdvised());
  EXPECT_EQ(all->getSubject(), nullptr);
  EXPECT_EQ(changedOnly->getSubject(), nullptr);
  EXPECT_EQ(slots.count(), 2);
  slots.removeAll();  // no second unregistration of a dead subject
  EXPECT_TRUE(slots.isEmpty());
}

TEST(SignalSlot, DisconnectBySubject) {
  Listener listener;
  auto a = makeObject<Object>();
  auto b = makeObject<Object>();
  {
    SignalSlotList slots;
    slots.connect(a->asUnknown(), "x", &listener, &Listener::onMessage);
    slots.connect(b->asSubject(), "x", &listener, &Listener::onMessage);
    slots.connect(a->asSubject(), "y", &listener, &Listener::onMessage);
    // Removes both slots of a, whatever their filter and whether the connection was made through
    // asUnknown or asSubject. The null that follows matches no slot.
    slots.disconnect(a->asSubject());
    slots.disconnect(nullptr);
    EXPECT_EQ(slots.count(), 1);
    Message x("x");
    a->signal(x);
    b->signal(x);
    EXPECT_EQ(listener.seen, (std::vector<std::string>{"x"}));
  }
  // The list's destructor unregistered the remaining slot.
  Message x("x");
  b->signal(x);
  EXPECT_EQ(listener.seen.size(), 1u);
}

TEST(SignalChannels, SourceReachesEnabledSinks) {
  struct Counter : Object {
    int count = 0;
    void notify(ISubject*, IMessage& m) override {
      if (m.getID() == "AutoSaveSettings") ++count;
    }
  };
  auto counter = makeObject<Counter>();
  SignalSource source("Orvo.Settings");
  {
    SignalSink sink("Orvo.Settings", counter->asObserver());
    sink.enable(true);
    // Were the sink registered twice, the single signal below would count 2.
    sink.enable(true);  // registers once
    Message save("AutoSaveSettings");
    source.signal(save);
    EXPECT_EQ(counter->count, 1);
    // The observer cannot be replaced while the sink is enabled, since it is the one registered.
    EXPECT_FALSE(sink.setObserver(nullptr));
    sink.enable(false);
    source.signal(save);
    EXPECT_EQ(counter->count, 1);
    // Enabled again so that leaving the scope has a live registration to undo.
    sink.enable(true);
  }  // the sink disables itself
  Message save("AutoSaveSettings");
  source.signal(save);
  EXPECT_EQ(counter->count, 1);
  auto posted = makeObject<Message>("AutoSaveSettings");
  SignalSink later("Orvo.Settings", counter->asObserver());
  later.enable(true);
  source.deferSignal(posted.get());
  // The deferred message must survive the loss of the caller's reference, because it is delivered
  // only by the pump call below, which returns 1 for the one message handled.
  posted.reset();
  EXPECT_EQ(SignalHandler::instance().pump(), 1);
  EXPECT_EQ(counter->count, 2);
  later.enable(false);
}
