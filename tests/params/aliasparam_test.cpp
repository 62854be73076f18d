/*
 * Puts an AliasParam through its life: no original, attached, exchanged for another, cloned, and
 * left behind when the original or the controller dies. A value set through the alias lands in the
 * original at once, but the original's "changed" message is queued. pump() delivers it, and the
 * alias then signals "changed" to its own observers. setOriginal itself signals without waiting,
 * so where a test reads its recorder relative to pump() matters.
 */
#include "params/parameters/aliasparam.h"

#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "paramfixtures.h"
#include "params/parameters/floatparam.h"
#include "params/parameters/intparam.h"
#include "params/parameters/listparam.h"

namespace {

class AliasParamTest : public ParamTest {};

/// Records ids and the first argument of what it hears.
class ArgRecorder : public Recorder {
 public:
  std::vector<int64_t> args;
  void notify(ISubject* s, IMessage& m) override {
    // One entry is stored per message, whatever its id, so args and heard stay in step as long as
    // a test clears both together.
    args.push_back(m.getArg(0).asInt64());
    Recorder::notify(s, m);
  }
};

int64_t valueOf(const IParameter& p) {
  // getValue hands back a variant to read from, so v has to live until asInt64 has run.
  Variant v;
  return p.getValue(v).asInt64();
}

TEST_F(AliasParamTest, WithoutOriginalAnswersTheFallbacks) {
  auto a = makeObject<AliasParam>("alias");
  Variant v;
  EXPECT_EQ(a->getType(), 0);
  EXPECT_FALSE(a->isEnabled());
  EXPECT_EQ(valueOf(*a), 0);
  a->getMax(v);
  // A maximum of -1 also shows that getMax wrote to v, which a zero might not.
  EXPECT_EQ(v.asInt64(), -1);
  EXPECT_TRUE(a->hasFlag(0x20));
  // 0x28 is 0x20 plus 0x08. The answer is false although 0x20 is set, because hasFlag wants all
  // bits of the mask it is given.
  EXPECT_FALSE(a->hasFlag(0x28));
  EXPECT_EQ(a->getOriginal(), nullptr);
  EXPECT_EQ(a->getStepCount(), 1);
  EXPECT_FALSE(a->setStepCount(3));
  EXPECT_TRUE(a->fromNormalized(v, 0.5f).isEmpty());
  // The string starts non-empty so that an empty result proves toString replaced it.
  String s("x");
  a->toString(s);
  EXPECT_TRUE(s.isEmpty());
  a->setValue(Variant(3), true);  // nothing to do, nothing breaks
  EXPECT_FALSE(a->getProperty(v, "value"));
  Message m(CString("setValue"), Variant(1));
  EXPECT_FALSE(a->invokeMethod(v, m));
  EXPECT_STREQ(a->getName().str(), "alias");
}

TEST_F(AliasParamTest, ForwardsAndReSignals) {
  TestController aliasController, originalController;
  auto first = makeObject<IntParam>(0, 10, "first");
  auto second = makeObject<IntParam>(0, 20, "second");
  // Original and alias get different controllers and tags (1 and 9), so the checks can tell whose
  // controller was told and whose tag is answered.
  first->setController(originalController.asController(), 1);
  auto a = makeObject<AliasParam>("alias");
  a->setController(aliasController.asController(), 9);
  ArgRecorder recorder;
  recorder.watch(*a);

  a->setOriginal(first->asParameter());
  EXPECT_EQ(recorder.heard, std::vector<std::string>{"changed"});
  // No pump() has run yet: the exchange is announced inside setOriginal, and its argument tells it
  // apart from a forwarded value change.
  EXPECT_EQ(recorder.args, std::vector<int64_t>{AliasParam::kOriginalChanged});
  a->setOriginal(first->asParameter());  // the same original: nothing
  a->setOriginal(a->asParameter());      // itself: nothing
  EXPECT_EQ(recorder.heard.size(), 1u);

  a->setValue(Variant(4), true);
  EXPECT_EQ(valueOf(*first), 4);
  EXPECT_EQ(originalController.changedValues.size(), 1u);
  // The alias's controller stays silent, since the edit is reported by the parameter that owns the
  // value.
  EXPECT_TRUE(aliasController.changedValues.empty());
  pump();  // the original's deferred "changed" is re-signalled by the alias
  EXPECT_EQ(recorder.count("changed"), 2);
  EXPECT_EQ(a->getType(), ParamType::kInteger);
  // The type comes from the original, the tag from the alias.
  EXPECT_EQ(a->getTag(), 9);
  EXPECT_EQ(a->getOriginal(), first->asParameter());
  Variant v;
  EXPECT_TRUE(a->getProperty(v, "max"));
  EXPECT_EQ(v.asInt64(), 10);

  // The count stood at 2. The exchange makes it 3 and second's change makes it 4; first's change
  // adds nothing because the alias stopped observing it.
  a->setOriginal(second->asParameter());
  first->setValue(Variant(7), false);
  second->setValue(Variant(8), false);
  pump();
  EXPECT_EQ(recorder.count("changed"), 4);  // the exchange and the new original's change only
  EXPECT_EQ(valueOf(*a), 8);
}

TEST_F(AliasParamTest, OwnFlagsStayOwn) {
  auto p = makeObject<IntParam>(0, 10, "p");
  auto a = makeObject<AliasParam>();
  a->setOriginal(p->asParameter());
  // kStorable is kept on the alias alone, while kBipolar below is passed through and can be read
  // from both sides.
  a->setFlag(ParamFlags::kStorable, true);
  EXPECT_TRUE(a->hasFlag(ParamFlags::kStorable));
  EXPECT_FALSE(p->hasFlag(ParamFlags::kStorable));
  a->setFlag(ParamFlags::kBipolar, true);
  EXPECT_TRUE(p->hasFlag(ParamFlags::kBipolar));
  EXPECT_TRUE(a->hasFlag(ParamFlags::kBipolar));
}

TEST_F(AliasParamTest, DestroyedOriginalIsDropped) {
  auto p = makeObject<IntParam>(0, 10, "p");
  p->setValue(Variant(5), false);
  auto a = makeObject<AliasParam>();
  a->setOriginal(p->asParameter());
  ArgRecorder recorder;
  recorder.watch(*a);
  // Delivers the "changed" queued by setValue(5). A queued message holds a reference to p, so
  // without this p.reset() would not destroy it.
  pump();
  recorder.heard.clear();
  recorder.args.clear();
  // This drops the last reference, which works only because the alias does not retain its
  // original.
  p.reset();
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"changed", "originalDestroyed"}));
  EXPECT_EQ(recorder.args.front(), AliasParam::kOriginalChanged);
  EXPECT_EQ(valueOf(*a), 0);
  Variant v;
  a->getMax(v);
  EXPECT_EQ(v.asInt64(), -1);
}

TEST_F(AliasParamTest, NotifyControllerHearsFirst) {
  std::vector<std::string> log;
  TestController controller;
  // Controller and observer write into one log, so their relative order can be compared.
  controller.shared = &log;
  auto p = makeObject<IntParam>(0, 10, "p");
  auto a = makeObject<AliasParam>();
  a->setController(controller.asController(), 0);
  a->setFlag(ParamFlags::kNotifyController, true);
  Recorder recorder;
  recorder.shared = &log;
  recorder.prefix = "observer:";
  recorder.watch(*a);
  a->setOriginal(p->asParameter());
  p->setValue(Variant(1), false);
  pump();
  // The first pair comes from setOriginal, the second from p's change delivered by pump(). In both
  // the controller is told before the observers.
  EXPECT_EQ(log, (std::vector<std::string>{"controller:changed", "observer:changed", "controller:changed",
                                           "observer:changed"}));
}

TEST_F(AliasParamTest, CyclesAreRefused) {
  auto p = makeObject<IntParam>(0, 10, "p");
  auto a = makeObject<AliasParam>("a");
  auto b = makeObject<AliasParam>("b");
  auto c = makeObject<AliasParam>("c");
  b->setOriginal(a->asParameter());
  c->setOriginal(b->asParameter());
  a->setOriginal(c->asParameter());  // a -> c -> b -> a: refused
  EXPECT_EQ(a->getDirectOriginal(), nullptr);
  a->setOriginal(p->asParameter());
  p->setValue(Variant(6), false);
  EXPECT_EQ(valueOf(*c), 6);  // a chain answers its end
  // getOriginal follows the chain c, b, a to p, whereas getDirectOriginal returns just the next
  // link.
  EXPECT_EQ(c->getOriginal(), p->asParameter());
  b->setOriginal(c->asParameter());  // b -> c -> b: refused, b keeps a
  EXPECT_EQ(b->getDirectOriginal(), a->asParameter());
}

TEST_F(AliasParamTest, AnswersTheOriginalsInterfaces) {
  auto list = makeObject<ListParam>("l");
  auto a = makeObject<AliasParam>();
  // With no original the alias has no list interface to offer; the answer changes as soon as a
  // list is attached.
  EXPECT_EQ(queryInterfaceOf<IListParam>(a->asParameter()), nullptr);
  a->setOriginal(list->asParameter());
  auto entries = queryReference<IListParam>(a->asParameter());
  ASSERT_NE(entries, nullptr);
  entries->appendString(String("x"));
  // Gives back the reference obtained through the alias before the list itself is examined.
  entries.reset();
  EXPECT_EQ(list->countEntries(), 1);
}

TEST_F(AliasParamTest, ClonesObserveTheOriginalAndDieInAnyOrder) {
  TestController controller;
  auto p = makeObject<IntParam>(0, 10, "p");
  auto a = makeObject<AliasParam>("a");
  a->setController(controller.asController(), 3);
  a->setFlag(ParamFlags::kPublic, true);
  a->setOriginal(p->asParameter());
  // clone() returns a reference that the caller owns; copy->release() at the end gives it back.
  AliasParam* copy = static_cast<AliasParam*>(a->clone());
  EXPECT_EQ(copy->getTag(), 3);
  EXPECT_TRUE(copy->hasFlag(ParamFlags::kPublic));
  EXPECT_EQ(copy->getDirectOriginal(), p->asParameter());
  a.reset();  // the source first
  p->setValue(Variant(2), false);
  EXPECT_EQ(valueOf(*copy), 2);
  pump();     // the queued "changed" keeps p alive until it is delivered
  p.reset();  // then the original: the copy forgets it
  EXPECT_EQ(copy->getDirectOriginal(), nullptr);
  copy->release();
  pump();
}

TEST_F(AliasParamTest, ControllerDestroyedFirstIsForgottenByAliasAndCopy) {
  auto p = makeObject<IntParam>(0, 10, "p");
  auto a = makeObject<AliasParam>("a");
  auto controller = makeObject<TestController>();
  a->setController(controller->asController(), 1);
  a->setFlag(ParamFlags::kNotifyController, true);
  auto copy = adoptReference<AliasParam>(static_cast<AliasParam*>(a->clone()));
  controller.reset();
  EXPECT_EQ(a->getController(), nullptr);
  // The copy has to be forgotten as well, or its inherited kNotifyController flag would lead to a
  // call into a destroyed controller.
  EXPECT_EQ(copy->getController(), nullptr);
  a->setOriginal(p->asParameter());  // announced to observers only
  copy->setOriginal(p->asParameter());
  p->setValue(Variant(3), false);
  EXPECT_EQ(valueOf(*copy), 3);
}

TEST_F(AliasParamTest, MethodTableListsForwardedMethods) {
  ASSERT_TRUE(AliasParam::buildMethodTable());
  // The second call must succeed without adding rows again; the single "appendString" counted
  // below confirms it.
  ASSERT_TRUE(AliasParam::buildMethodTable());
  const MethodRow* rows = AliasParam::kClassInfo.getMethods();
  std::vector<std::string> names;
  // The table ends at the row whose name is null.
  for (; rows->name; ++rows) names.push_back(rows->name);
  // This has to be an ASSERT, because front(), names[1] and back() are undefined on a vector that
  // is too short.
  ASSERT_GE(names.size(), 15u);
  EXPECT_EQ(names.front(), "setOriginal");
  EXPECT_EQ(names[1], "setValue");
  EXPECT_EQ(names.back(), "setImage");
  int appendString = 0;
  for (const std::string& n : names) appendString += n == "appendString";
  EXPECT_EQ(appendString, 1);
}

TEST_F(AliasParamTest, ScriptSetsTheOriginal) {
  auto p = makeObject<FloatParam>(0, 1, "p");
  auto a = makeObject<AliasParam>();
  Variant result;
  Message set(CString("setOriginal"), Variant().setObject(p->asParameter()));
  EXPECT_TRUE(a->invokeMethod(result, set));
  EXPECT_EQ(a->getDirectOriginal(), p->asParameter());
  Message norm(CString("setNormalized"), Variant(0.5));
  EXPECT_TRUE(a->invokeMethod(result, norm));
  EXPECT_FLOAT_EQ(a->getNormalized(), 0.5f);
  // An argument that holds no object counts as no original: the call succeeds and detaches p.
  Message none(CString("setOriginal"), Variant(1));
  EXPECT_TRUE(a->invokeMethod(result, none));
  EXPECT_EQ(a->getDirectOriginal(), nullptr);
}

}  // namespace
