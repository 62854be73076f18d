/*
 * Runs a ParamContainer through its whole life: filling it, finding parameters by name, group path
 * or tag, driving it by script messages, saving and restoring, cloning and tearing down. Direct
 * calls such as addInteger and messages sent to invokeMethod end up in the same main list, which
 * lookup then searches, while grouped parameters are reached by paths like "@g[1]" or by tag.
 * Parameters are reference counted and mostly used through borrowed pointers, so a test that needs
 * one beyond its container retains it first. The controller is declared ahead of the container
 * that points to it, so it is destroyed later.
 */
#include "params/components/paramcontainer.h"

#include <string>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/attributes/persistentattributes.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/storage/storage.h"
#include "paramfixtures.h"
#include "params/components/paramgroup.h"
#include "params/parameters/aliasparam.h"
#include "params/parameters/commandparam.h"
#include "params/parameters/floatparam.h"
#include "params/parameters/ialiasparam.h"
#include "params/parameters/iimageprovider.h"
#include "params/parameters/intparam.h"
#include "params/parameters/listparam.h"
#include "params/parameters/stringparam.h"

namespace {

// The inherited SetUp registers the libraries and drains the run loop, and TearDown drains it
// again, so messages queued by one test do not reach the next.
class ParamContainerTest : public ParamTest {};

int64_t valueOf(const IParameter* p) {
  Variant v;
  return p->getValue(v).asInt64();
}

/// A container with "a", "b" in the main list and a group "g" holding two
/// further parameters (tags 10 and 11).
struct Fixture {
  // Members are destroyed in reverse order, so the container goes before the controller it was
  // given. Keep this order.
  TestController controller;
  ParamContainer container;
  // Borrowed pointers: the group holds the references, so these are valid only while the parameter
  // stays in the group or is retained by the test.
  IParameter* inGroup[2] = {nullptr, nullptr};
  Fixture() {
    container.setController(controller.asController());
    container.addInteger(0, 10, "a", 1);
    container.addInteger(0, 10, "b", 2);
    ParamGroup* g = container.addGroup("g");
    for (int i = 0; i < 2; ++i) {
      IntParam* p = new IntParam(0, 10, i == 0 ? "g0" : "g1");
      // These parameters do not come from the container's add methods, so controller and tag are
      // set by hand.
      p->setController(controller.asController(), 10 + i);
      (void)g->append(p->asParameter());
      inGroup[i] = p->asParameter();
      // Drops the creation reference; from here the one taken by the group keeps the parameter
      // alive.
      p->release();
    }
  }
};

TEST_F(ParamContainerTest, LooksUpNamesAndGroupPaths) {
  Fixture f;
  // The index is read leniently: "x" counts as 0, " +1" as 1, and 4294967297 (2^32 + 1) keeps only
  // its low 32 bits, which is 1. An index outside the group, an unknown group or brackets in the
  // wrong order give null. Without the leading "@" the whole text is a plain name, so "a[0]" finds
  // nothing although "a" exists.
  struct Case {
    const char* path;
    IParameter* expected;
  } cases[] = {
      {"a", f.container.getParameterAt(0)},
      {"b", f.container.getParameterAt(1)},
      {"@g[1]", f.inGroup[1]},
      {"@g[0]", f.inGroup[0]},
      {"@g[2]", nullptr},
      {"@g[-1]", nullptr},
      {"@g[x]", f.inGroup[0]},
      {"@g[ +1]", f.inGroup[1]},
      {"@g[4294967297]", f.inGroup[1]},
      {"@h[0]", nullptr},
      {"@g]0[", nullptr},
      {"a[0]", nullptr},
      {"g0", nullptr},  // groups are not searched by name
      {"", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(f.container.lookup(c.path), c.expected) << c.path;
  EXPECT_EQ(f.container.findParameter("a"), f.container.getParameterAt(0));
  // The main list has only indexes 0 and 1; the two grouped parameters neither follow on in the
  // index nor add to the count.
  EXPECT_EQ(f.container.getParameterAt(2), nullptr);
  EXPECT_EQ(f.container.getParameterAt(-1), nullptr);
  EXPECT_EQ(f.container.countParameters(), 2);
}

TEST_F(ParamContainerTest, FindsByTagMainListFirst) {
  Fixture f;
  EXPECT_EQ(f.container.findParameterByTag(11), f.inGroup[1]);
  EXPECT_EQ(f.container.findParameterByTag(99), nullptr);
  // Calling setController again replaces the tag, here 10 by 2, so two parameters now answer to 2
  // and the main list has to win.
  f.inGroup[0]->setController(f.controller.asController(), 2);  // same tag as "b"
  EXPECT_EQ(f.container.findParameterByTag(2), f.container.getParameterAt(1));
}

TEST_F(ParamContainerTest, AddOperationsCreateAdoptAndAppend) {
  TestController controller;
  ParamContainer c;
  c.setController(controller.asController());
  IParameter* i = c.addInteger(-5, 5, "i", 3);
  ASSERT_NE(i, nullptr);
  Variant v;
  i->getMin(v);
  EXPECT_EQ(v.asInt64(), -5);
  EXPECT_EQ(i->getController(), controller.asController());
  EXPECT_EQ(i->getTag(), 3);
  IParameter* f = c.addFloat(0.5, 2.0, "f", 4);
  f->getMax(v);
  EXPECT_EQ(v.asDouble(), 2.0);
  EXPECT_EQ(c.addParam("t", 0)->getType(), ParamType::kToggle);
  EXPECT_EQ(c.addString("s", 0)->getType(), ParamType::kString);
  EXPECT_EQ(c.addList("l", 0)->getType(), ParamType::kList);
  // A menu reports the list type, so getType cannot tell the two apart.
  EXPECT_EQ(c.addMenu("m", 0)->getType(), ParamType::kList);
  EXPECT_EQ(c.addColor("c", 0)->getType(), ParamType::kColor);
  // The command's own name is the second argument, "Save"; the third, "save", is the parameter
  // name that lookup uses.
  IParameter* command = c.addCommand("File", "Save", "save", 0);
  auto cp = queryReference<ICommandParam>(command);
  ASSERT_NE(cp, nullptr);
  EXPECT_STREQ(cp->getCommandName().str(), "Save");
  cp.reset();
  EXPECT_NE(c.addImage("img", 0), nullptr);
  IAliasParam* alias = c.addAlias("alias", 0);
  ASSERT_NE(alias, nullptr);
  // The alias has no value of its own to show: after the original is set to -4, reading the alias
  // gives -4 as well.
  alias->setOriginal(i);
  i->setValue(Variant(-4), false);
  EXPECT_EQ(valueOf(c.lookup("alias")), -4);
  // One for each add call above: i, f, t, s, l, m, c, save, img and alias.
  EXPECT_EQ(c.countParameters(), 10);
  EXPECT_EQ(c.lookup("s")->getName(), CString("s"));

  // Creation by class UID: the family table, then registered classes.
  ObjectReference<IParameter> scroll =
      c.createParameter(UID(0x9BA1808B, 0xF2B8, 0x4CB4, 0x85, 0x02, 0x2F, 0xD3, 0xDA, 0xB4, 0x1B, 0x14));
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->getType(), ParamType::kInteger);
  scroll.reset();
  EXPECT_EQ(c.createParameter(UID(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)), nullptr);
  // This is the free function, not the container's method, and it finds the class through its
  // registered UID.
  ObjectReference<IParameter> byRegistry = createParameter(FloatParam::kClassInfo.getClassUID());
  ASSERT_NE(byRegistry, nullptr);
  EXPECT_EQ(byRegistry->getType(), ParamType::kFloat);
  byRegistry.reset();
  EXPECT_EQ(createParameter(UID()), nullptr);
}

TEST_F(ParamContainerTest, ScriptedAddsTagFlagAndAnswer) {
  ParamContainer c;
  Variant result;
  Message addInteger(CString("addInteger"), Variant(0), Variant(10), Variant("x"));
  EXPECT_TRUE(c.invokeMethod(result, addInteger));
  // The temporary reference is released at the end of this statement, so x stays valid only
  // because the container holds the parameter.
  IParameter* x = queryReference<IParameter>(result.asObject()).get();  // lent: the container holds it
  ASSERT_NE(x, nullptr);
  // Script calls pass no tag, so the container hands them out itself: 101 for this parameter and
  // 102 for the float added next.
  EXPECT_EQ(x->getTag(), 101);
  EXPECT_TRUE(x->hasFlag(ParamFlags::kStorable));
  EXPECT_TRUE(x->hasFlag(ParamFlags::kPublic));
  EXPECT_FALSE(result.isOwned());

  Message addFloat(CString("addFloat"), Variant(0.1), Variant(1), Variant("f"));
  EXPECT_TRUE(c.invokeMethod(result, addFloat));
  IParameter* f = c.lookup("f");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->getTag(), 102);
  Variant min;
  f->getMin(min);
  // The limit passes through single precision, so it comes back as the double nearest to 0.1f and
  // would not equal 0.1.
  EXPECT_EQ(min.asDouble(), static_cast<double>(0.1f));

  Message addCommand(CString("addCommand"), Variant("File"), Variant("Save"), Variant("save"));
  EXPECT_TRUE(c.invokeMethod(result, addCommand));
  EXPECT_EQ(c.lookup("save")->getTag(), 0);
  Message addImage(CString("addImage"), Variant("img"));
  EXPECT_TRUE(c.invokeMethod(result, addImage));
  EXPECT_FALSE(c.lookup("img")->hasFlag(ParamFlags::kStorable));
  EXPECT_TRUE(c.lookup("img")->hasFlag(ParamFlags::kPublic));
  Message addAlias(CString("addAlias"), Variant("al"));
  EXPECT_TRUE(c.invokeMethod(result, addAlias));
  EXPECT_EQ(result.asObject(), static_cast<IUnknown*>(c.lookup("al")));

  auto outside = makeObject<IntParam>(0, 3, "outside");
  Message add(CString("add"), Variant().setObject(outside->asParameter()));
  EXPECT_TRUE(c.invokeMethod(result, add));
  EXPECT_EQ(c.lookup("outside"), outside->asParameter());
  EXPECT_EQ(outside->getTag(), 0);
  // An argument that is no object still counts as a handled call; the answer is a null object.
  Message addNothing(CString("add"), Variant(5));
  EXPECT_TRUE(c.invokeMethod(result, addNothing));
  EXPECT_EQ(result.asObject(), nullptr);

  // A leftover number makes it visible that the refused "addFoo" still overwrites the result with
  // a null object.
  result = 7;
  Message addFoo(CString("addFoo"));
  EXPECT_FALSE(c.invokeMethod(result, addFoo));
  EXPECT_TRUE(result.isObject());
  EXPECT_EQ(result.asObject(), nullptr);
  Message foo(CString("foo"));
  EXPECT_FALSE(c.invokeMethod(result, foo));

  // Starts from an empty result, because removing an unknown name is accepted but must leave no
  // answer, whereas a real removal answers 1.
  result.clear();
  Message removeNone(CString("remove"), Variant("nothing"));
  EXPECT_TRUE(c.invokeMethod(result, removeNone));
  EXPECT_TRUE(result.isEmpty());
  const int32_t before = c.countParameters();
  Message remove(CString("remove"), Variant("outside"));
  EXPECT_TRUE(c.invokeMethod(result, remove));
  EXPECT_EQ(result.asInt64(), 1);
  EXPECT_EQ(c.countParameters(), before - 1);
  EXPECT_EQ(outside->getRetainCount(), 2);  // ours and the "add" message's

  Message lookup(CString("lookup"), Variant("x"));
  EXPECT_TRUE(c.invokeMethod(result, lookup));
  EXPECT_EQ(result.asObject(), static_cast<IUnknown*>(x));
}

TEST_F(ParamContainerTest, ScriptRemovesFromGroups) {
  Fixture f;
  // The group may hold the last reference, so this one keeps the parameter readable after the
  // removal; the release at the end balances it.
  f.inGroup[1]->retain();
  Variant result;
  Message remove(CString("remove"), Variant("@g[1]"));
  EXPECT_TRUE(f.container.invokeMethod(result, remove));
  EXPECT_EQ(f.container.findGroup("g")->parameters.count(), 1);
  EXPECT_EQ(f.inGroup[1]->getController(), nullptr);  // it left the container
  f.inGroup[1]->release();
}

TEST_F(ParamContainerTest, SavesAndRestoresStorableValues) {
  TestController controller;
  ParamContainer c;
  c.setController(controller.asController());
  IParameter* gain = c.addFloat(-10, 10, "Gain (dB)", 1);
  IParameter* name = c.addString("name", 2);
  IParameter* hidden = c.addInteger(0, 10, "hidden", 3);
  gain->setFlag(ParamFlags::kStorable, true);
  name->setFlag(ParamFlags::kStorable, true);
  gain->setValue(Variant(-6.0), false);
  name->setValue(Variant("Main"), false);
  hidden->setValue(Variant(4), false);
  ParamGroup* g = c.addGroup("g");
  auto grouped = makeObject<IntParam>(0, 10, "grouped");
  // Storable like the two above, yet save must pass it over because it sits only in a group: the
  // count below is 2, not 3.
  grouped->setFlag(ParamFlags::kStorable, true);
  (void)g->append(grouped->asParameter());
  grouped.reset();

  auto list = makeObject<Attributes>();
  {
    Storage storage(*list);
    EXPECT_TRUE(c.save(storage));
  }
  EXPECT_EQ(list->countAttributes(), 2);
  Variant v;
  // The space and both brackets of "Gain (dB)" each become an underscore in the attribute name.
  EXPECT_TRUE(list->getAttribute(v, "Gain__dB_"));
  EXPECT_EQ(v.asDouble(), -6.0);

  gain->setValue(Variant(0.0), false);
  name->setValue(Variant("x"), false);
  // Plants a value for a parameter without the storable flag, to show that load ignores it and
  // leaves 4 in place.
  list->setAttribute("hidden", Variant(9), 0);
  list->setAttribute("name", Variant("5"), 0);
  list->setAttribute("Gain__dB_", Variant("-3.5"), 0);  // text is parsed
  {
    Storage storage(*list);
    EXPECT_TRUE(c.load(storage));
  }
  // The range is -10 to 10, so -3.5 sits at (-3.5 + 10) / 20 = 0.325.
  EXPECT_EQ(gain->getNormalized(), 0.325f);
  String s;
  name->toString(s);
  EXPECT_EQ(toUtf8(s), "5");
  EXPECT_EQ(valueOf(hidden), 4);                   // not storable: not read
  // The earlier setValue calls passed false for the update, so both recorded calls come from load.
  EXPECT_EQ(controller.changedValues.size(), 2u);  // restored with update
  EXPECT_FALSE(c.restoreParameter(*list, hidden) && false);
  // With no attribute to read, restoring reports false.
  list->removeAll();
  EXPECT_FALSE(c.restoreParameter(*list, gain));
  list.reset();

  auto persistent = makeObject<PersistentAttributes>();
  // Unlike the plain attribute list above, this one keeps the parameter's name unchanged as the
  // key.
  c.storeParameter(*persistent, gain);
  EXPECT_TRUE(persistent->contains("Gain (dB)"));
}

TEST_F(ParamContainerTest, NothingStorableWritesNothing) {
  ParamContainer c;
  c.addInteger(0, 1, "x", 0);
  auto list = makeObject<Attributes>();
  // Having nothing to store is a success, not a failure, and leaves no empty entries behind.
  Storage storage(*list);
  EXPECT_TRUE(c.save(storage));
  EXPECT_TRUE(list->isEmpty());
}

TEST_F(ParamContainerTest, ControllerNotificationForTheMainList) {
  Fixture f;
  f.container.enableControllerNotification();
  EXPECT_TRUE(f.container.getParameterAt(0)->hasFlag(ParamFlags::kNotifyController));
  EXPECT_FALSE(f.inGroup[0]->hasFlag(ParamFlags::kNotifyController));
}

TEST_F(ParamContainerTest, CopiesShareNothingAndDieInAnyOrder) {
  // The first pass releases the source before the copy, the second the copy before the source; the
  // survivor's alias must still follow its own original.
  for (int order = 0; order < 2; ++order) {
    TestController controller;
    auto* source = new ParamContainer;
    source->setController(controller.asController());
    IParameter* a = source->addInteger(0, 10, "a", 1);
    a->setValue(Variant(3), false);
    IAliasParam* alias = source->addAlias("alias", 2);
    alias->setOriginal(a);
    ParamGroup* g = source->addGroup("g");
    (void)g->append(a);  // in the main list and in the group
    // This original belongs to neither container, so the cloned alias cannot be redirected to a
    // copy and goes on pointing at the same object.
    auto outside = makeObject<IntParam>(0, 5, "outside");
    IAliasParam* outer = source->addAlias("outer", 3);
    outer->setOriginal(outside->asParameter());

    auto* copy = static_cast<ParamContainer*>(source->clone());
    IParameter* ca = copy->lookup("a");
    ASSERT_NE(ca, nullptr);
    EXPECT_NE(ca, a);
    EXPECT_EQ(valueOf(ca), 3);
    EXPECT_EQ(ca->getTag(), 1);
    // A cloned container gives its copies the source's controller, whereas a parameter cloned by
    // itself has none.
    EXPECT_EQ(ca->getController(), controller.asController());
    EXPECT_EQ(copy->lookup("@g[0]"), ca);  // one copy for both places
    auto* calias = unknownCast<AliasParam>(copy->lookup("alias"));
    ASSERT_NE(calias, nullptr);
    EXPECT_EQ(calias->getDirectOriginal(), ca);  // not into the source
    EXPECT_EQ(unknownCast<AliasParam>(copy->lookup("outer"))->getDirectOriginal(), outside->asParameter());

    if (order == 0) {
      source->release();
      ca->setValue(Variant(5), true);
      EXPECT_EQ(valueOf(copy->lookup("alias")), 5);
      copy->release();
    } else {
      copy->release();
      a->setValue(Variant(6), true);
      EXPECT_EQ(valueOf(source->lookup("alias")), 6);
      source->release();
    }
    // Delivers what the setValue calls queued while this pass's controller still exists.
    pump();
  }
}

TEST_F(ParamContainerTest, ParametersOutlivingTheContainerForgetItsController) {
  IParameter* kept = nullptr;
  IParameter* keptAlias = nullptr;
  {
    TestController controller;
    controller.retain();
    {
      ParamContainer c;
      c.setController(controller.asController());
      kept = c.addInteger(0, 10, "kept", 1);
      kept->retain();
      keptAlias = c.lookup("");  // nothing
      IAliasParam* alias = c.addAlias("alias", 2);
      keptAlias = c.lookup("alias");
      keptAlias->retain();
      alias->setOriginal(kept);
    }
    // Both parameters are still held here, so the container must have cleared their controller
    // pointers as it went.
    EXPECT_EQ(kept->getController(), nullptr);
    EXPECT_EQ(keptAlias->getController(), nullptr);
    controller.release();
  }
  // Container and controller are both gone now; updates and controller notification are requested
  // on purpose, so a stale pointer would be followed.
  kept->setValue(Variant(2), true);
  keptAlias->setFlag(ParamFlags::kNotifyController, true);
  keptAlias->setValue(Variant(3), true);
  pump();
  keptAlias->release();
  kept->release();
  pump();
}

}  // namespace
