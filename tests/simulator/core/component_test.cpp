/*
 * Checks how a tree of components finds, stores, restores and resets its parameters. Most tests
 * build the same small tree, set values through path lookups, and then run an operation from the
 * root or from a branch. A store sends events to a handler: one handler turns them into text that
 * can be compared, the other builds an attribute tree that a restore can read back. A context
 * object carries the handler or attributes together with the optional filter, lock and abort
 * check. Deleting the root frees the whole tree, so its nodes must not be deleted one by one.
 */
#include "simulator/core/components/component.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributeallocator.h"
#include "simulator/core/attributes/attributehandler.h"
#include "simulator/core/attributes/attributes.h"
#include "simulator/core/attributes/attributesbuilder.h"
#include "simulator/core/components/archivefilter.h"
#include "simulator/core/components/componentarray.h"
#include "simulator/core/params/colorparam.h"
#include "simulator/core/params/parameter.h"
#include "tests/simulator/core/paramrecorder.h"

using namespace Core::Portable;
using D = ParamDescriptor;

namespace {

// These arrays carry neither a count nor an end mark, so the maximum of a row that uses one has to
// be its last index: 2 for the three texts here.
const char* const kContours[] = {"Normal", "LBR Source", "Floor Monitor"};
const char* const kEqTypes[] = {"Hi Pass", "Low Shelf", "Hi Shelf", "Parametric"};

// Cut-down tables shaped like the simulated speaker's.
const ParamDescriptor kRootTable[] = {
    {D::kToggle, 1, "networkstatus", 0, 1, 0, 0, 1, D::kPrivate},
    {D::kToggle, 4, "clip", 0, 1, 0, 0, 1, 0},
    {D::kToggle, 10, "grill_led_on", 0, 1, 0, 1, 1, D::kPersistent},
    {D::kList, 11, "contour", 0, 2, 0, 0, 1, D::kPersistent | D::kDescribe, nullptr, nullptr, kContours},
    {D::kString, 19, "nickname", 0, 0, 0, 0, 0, D::kPersistent},
    {D::kInteger, 22, "temperature_f", 0, 212, 0, 63, 1, 0, "fahrenheit"},
    {D::kInteger, 34, "havixLock", 0, 1, 0, 0, 1, D::kPersistent},
};
// volume has to stay the first row, since the round-trip test takes it by position. meter lacks
// kPersistent, which makes it a value that a store must leave out.
const ParamDescriptor kChannelTable[] = {
    {D::kFloat, 1, "volume", -84, 10, -9, 0, 0.002f, D::kPersistent, "gain", "skew"},
    {D::kToggle, 3, "mute", 0, 1, 0, 0, 1, D::kPersistent, "onoff"},
    {D::kFloat, 4, "delay", 0, 500, 0, 0, 0.002f, D::kPersistent, "ms"},
    {D::kString, 7, "name", 0, 0, 0, 0, 0, D::kPersistent},
    {D::kFloat, 8, "meter", 0, 1, 0, 0, 0.002f, 0, "gain", "exp"},
    {D::kColor, 20, "led", 0, 0, 0, 0, 0, D::kPersistent},
};
// The fourth number after a name is the starting value: with nothing set, eqtype3 is stored as 3
// and eqfreq3 as 240.
const ParamDescriptor kEqTable[] = {
    {D::kToggle, 0, "eqallon", 0, 1, 0, 0, 1, 0},
    {D::kList, 13, "eqtype3", 0, 3, 0, 3, 1, D::kPersistent, nullptr, nullptr, kEqTypes},
    {D::kFloat, 14, "eqgain3", -15, 15, 0, 0, 0.002f, D::kPersistent, "gain"},
    {D::kFloat, 16, "eqfreq3", 20, 20000, 0, 240, 0.002f, D::kPersistent, "freq", "log"},
};
// gain1 is read-only and persistent at once: a restore must still be able to set it.
const ParamDescriptor kGeqTable[] = {
    {D::kFloat, 0, "gain1", -16, 16, 0, 0, 0.002f, D::kReadOnly | D::kPersistent},
    {D::kToggle, 31, "on", 0, 1, 0, 0, 1, D::kPersistent, "onoff"},
};

// A component that reports what happens to it. It counts idle calls, raises a flag when destroyed,
// and makes two inherited functions and the class id reachable for the tests.
class TestComponent : public Component {
 public:
  TestComponent(const char* name, const ParamDescriptor* table = nullptr, int rows = 0) : Component(name) {
    // Components without parameters pass a null table with 0 rows, which has to count as success.
    EXPECT_TRUE(parameters.createAll(table, rows));
  }
  ~TestComponent() override {
    if (deleted != nullptr) *deleted = true;
  }
  void idle() override {
    idles++;
    // The base call passes idle on to the children; without it just the root would be counted.
    Component::idle();
  }
  const UID& getClassId() const override { return classId; }
  using Component::addComponentArray;
  using Component::setOptions;

  int idles = 0;
  // Null unless a test wants to know about the deletion; the bool it points to must outlive the
  // component.
  bool* deleted = nullptr;
  UID classId;
};

// The speaker's shape: root, line, line/ch1, line/ch1/{limit, eq, geq}.
struct Tree {
  // The root's name is empty, which is why paths start at line. Each addChild() hands the node
  // over to its parent.
  Tree() {
    root = new TestComponent("", kRootTable, int(std::size(kRootTable)));
    line = new TestComponent("line");
    ch1 = new TestComponent("ch1", kChannelTable, int(std::size(kChannelTable)));
    limit = new TestComponent("limit");
    eq = new TestComponent("eq", kEqTable, int(std::size(kEqTable)));
    geq = new TestComponent("geq", kGeqTable, int(std::size(kGeqTable)));
    EXPECT_TRUE(root->addChild(line));
    EXPECT_TRUE(line->addChild(ch1));
    EXPECT_TRUE(ch1->addChild(limit));
    EXPECT_TRUE(ch1->addChild(eq));
    EXPECT_TRUE(ch1->addChild(geq));
  }
  ~Tree() { delete root; }
  // A copy would delete the same root a second time.
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  Parameter* p(const char* path) const { return root->lookupParameter(path); }

  TestComponent* root;
  TestComponent* line;
  TestComponent* ch1;
  TestComponent* limit;
  TestComponent* eq;
  TestComponent* geq;
};

// Writes the events it gets as compact text: {name ... } and name=value.
class EventText : public Core::AttributeHandler {
 public:
  bool beginObject(const char* name, int) override { return put(std::string(name ? name : "") + "{"); }
  bool endObject(const char*, int) override { return put("}"); }
  bool beginArray(const char* name, int) override { return put(std::string(name ? name : "") + "["); }
  bool endArray(const char*, int) override { return put("]"); }
  bool stringValue(const char* name, const char* text, int flags) override {
    return put(std::string(name) + "='" + (text ? text : "") + "'" + constant(flags));
  }
  bool boolValue(const char* name, bool value, int) override {
    return put(std::string(name) + (value ? "=true" : "=false"));
  }
  bool doubleValue(const char* name, double value, int flags) override {
    char number[64];
    // %g gives at most six significant digits, enough for the values compared as text; the d after
    // it marks a double, so volume=-6.5d differs from an integer.
    std::snprintf(number, sizeof number, "%g", value);
    return put(std::string(name) + "=" + number + "d" + constant(flags));
  }
  bool intValue(const char* name, int64_t value, int flags) override {
    return put(std::string(name) + "=" + std::to_string(value) + constant(flags));
  }
  bool nullValue(const char* name, int) override { return put(std::string(name) + "=null"); }

  std::string text;
  // -1 accepts everything. Otherwise it is counted down by accepted events and stays at 0, so a
  // refusal lasts.
  int refuseAfter = -1;  // refuse every event after this many

 private:
  // A star marks a name that did not come with kConstantName, that is, one the receiver may not
  // treat as constant.
  static const char* constant(int flags) { return (flags & kConstantName) != 0 ? "" : "*"; }
  bool put(const std::string& event) {
    if (refuseAfter == 0) return false;
    if (refuseAfter > 0) refuseAfter--;
    text += event + " ";
    return true;
  }
};

std::string storeText(Component& component, ArchiveFilter* filter = nullptr) {
  EventText events;
  ArchiveContext context;
  context.handler = &events;
  context.filter = filter;
  EXPECT_TRUE(component.store(context));
  return events.text;
}

// Stores `from` into a fresh attribute tree through the builder.
std::unique_ptr<Attributes> storeTree(Component& from) {
  auto tree = std::make_unique<Attributes>();
  Core::Portable::AttributesBuilder builder(*tree);
  ArchiveContext context;
  context.handler = &builder;
  // store() sends the members without brackets around them, so the builder needs an object opened
  // first and closed afterwards.
  EXPECT_TRUE(builder.beginObject(nullptr, 0));
  EXPECT_TRUE(from.store(context));
  EXPECT_TRUE(builder.endObject(nullptr, 0));
  return tree;
}

bool restoreTree(Component& into, const Attributes& tree) {
  ArchiveContext context;
  context.attributes = &tree;
  return into.restore(context);
}

}  // namespace

TEST(PortableComponent, NamesCastsAndChildren) {
  Tree t;
  EXPECT_EQ(t.root->cast(typeId("Comp")), t.root);
  // Starts from another base class, whose address may differ inside the object; the result must
  // still be the component itself.
  EXPECT_EQ(static_cast<IParamObserver*>(t.root)->cast(typeId("Comp")), t.root);
  EXPECT_EQ(t.root->cast(typeId("Para")), nullptr);
  EXPECT_EQ(t.ch1->getParent(), t.line);
  EXPECT_EQ(t.ch1->findChild("eq"), t.eq);
  EXPECT_EQ(t.ch1->findChild("EQ"), nullptr);
  EXPECT_EQ(t.ch1->findChild(nullptr), nullptr);
  EXPECT_EQ(t.ch1->getChild(2), t.geq);
  EXPECT_EQ(t.ch1->getChild(3), nullptr);

  // A child belongs to one parent; no cycles.
  EXPECT_FALSE(t.root->addChild(t.eq));
  // The root has no parent, so here it is the cycle that forbids the call: the root would end up
  // below itself.
  EXPECT_FALSE(t.eq->addChild(t.root));
  EXPECT_FALSE(t.eq->addChild(t.eq));
  EXPECT_FALSE(t.eq->addChild(nullptr));

  TestComponent longName("a_name_of_forty_characters_is_cut_at_31");
  EXPECT_STREQ(longName.getName(), "a_name_of_forty_characters_is_c");
  TestComponent unnamed(nullptr);
  EXPECT_STREQ(unnamed.getName(), "");

  // Parameters report to their component.
  EXPECT_EQ(t.p("line/ch1/volume")->getOwner(), static_cast<IParamObserver*>(t.ch1));
}

TEST(PortableComponent, PathsFromTheRoot) {
  Tree t;
  char path[256];
  struct Case {
    Component* component;
    const char* expected;
  } cases[] = {{t.root, ""}, {t.line, "line"}, {t.ch1, "line/ch1"}, {t.eq, "line/ch1/eq"}};
  for (const Case& c : cases) {
    // Filled with x so that a missing end mark shows, above all for the root, whose path is empty.
    std::memset(path, 'x', sizeof path);
    EXPECT_TRUE(c.component->getPath(path, sizeof path));
    EXPECT_STREQ(path, c.expected);
  }
  // A small buffer cuts the path and says so.
  char small[8];
  // Eight bytes hold seven characters and the end mark, which leaves line/ch of line/ch1/eq.
  EXPECT_FALSE(t.eq->getPath(small, sizeof small));
  EXPECT_STREQ(small, "line/ch");

  // The walk stops at the first unnamed ancestor.
  TestComponent top("top");
  // leaf asks its parent, finds no name and stops, so top does not appear in the result.
  auto* unnamed = new TestComponent("");
  auto* leaf = new TestComponent("leaf");
  EXPECT_TRUE(top.addChild(unnamed));
  EXPECT_TRUE(unnamed->addChild(leaf));
  EXPECT_TRUE(leaf->getPath(path, sizeof path));
  EXPECT_STREQ(path, "leaf");
}

TEST(PortableComponent, LookupParameterByPath) {
  Tree t;
  // A leading slash starts at the root, two dots go up one level, repeated slashes count as one,
  // and the last part names a parameter. From eq, ../../../grill_led_on passes ch1 and line to
  // reach the root. There is no search in depth, so eqgain3 alone is not found from the root.
  struct Case {
    Component* from;
    const char* path;
    Component* owner;  // null: not found
    const char* name;
  } cases[] = {
      {t.root, "line/ch1/eq/eqgain3", t.eq, "eqgain3"},
      {t.root, "eqgain3", nullptr, nullptr},
      {t.line, "../clip", t.root, "clip"},
      {t.root, "clip", t.root, "clip"},
      {t.eq, "/line/ch1/volume", t.ch1, "volume"},
      {t.eq, "/clip", t.root, "clip"},
      {t.root, "line//ch1///mute", t.ch1, "mute"},
      {t.eq, "../../../grill_led_on", t.root, "grill_led_on"},
      {t.root, "../clip", nullptr, nullptr},
      {t.root, "line/ch2/volume", nullptr, nullptr},
      {t.root, "line/ch1/", nullptr, nullptr},
      {t.root, "", nullptr, nullptr},
      {t.root, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    Parameter* p = c.from->lookupParameter(c.path);
    if (c.owner == nullptr) {
      EXPECT_EQ(p, nullptr) << (c.path ? c.path : "(null)");
      continue;
    }
    ASSERT_NE(p, nullptr) << c.path;
    EXPECT_STREQ(p->getName(), c.name);
    EXPECT_EQ(p->getOwner(), static_cast<IParamObserver*>(c.owner)) << c.path;
  }

  // Parts longer than 255 characters lead nowhere.
  std::string longPath = std::string(300, 'a') + "/clip";
  EXPECT_EQ(t.root->lookupParameter(longPath.c_str()), nullptr);
  std::string longName = "line/" + std::string(300, 'v');
  EXPECT_EQ(t.root->lookupParameter(longName.c_str()), nullptr);
}

TEST(PortableComponent, FindParameterComparesHashesOnly) {
  // "Ab" and "BA" share a hash: the first in list order wins.
  static const ParamDescriptor table[] = {
      {D::kToggle, 1, "Ab", 0, 1, 0, 0, 1, 0},
      {D::kToggle, 2, "BA", 0, 1, 0, 0, 1, 0},
  };
  testing::internal::CaptureStderr();
  TestComponent c("c", table, 2);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(c.getParameters().countNameCollisions(), 1);
  EXPECT_EQ(c.findParameter("BA")->getId(), 1);
  EXPECT_EQ(c.findParameter("Ab")->getId(), 1);
  EXPECT_EQ(c.findParameter("ab"), nullptr);
}

TEST(PortableComponent, StoreWritesPersistentValuesAndStorableChildren) {
  // Expected order: a component's own persistent parameters in table order, then its children as
  // named objects.
  Tree t;
  t.p("grill_led_on")->setValue(0, false);
  t.p("contour")->setValue(2, false);
  t.p("nickname")->setString("Stage left", false);
  t.p("line/ch1/volume")->setValue(-6.5f, false);
  t.p("line/ch1/mute")->setValue(1, false);
  t.p("line/ch1/name")->setString("Main", false);
  // The cast fits because led is a kColor row. All 32 bits set must come out as the unsigned
  // 4294967295, not as -1.
  static_cast<ColorParam*>(t.p("line/ch1/led"))->setColor(0xFFFFFFFFu, false);
  t.p("line/ch1/eq/eqgain3")->setValue(2.25f, false);

  // Private and non-persistent parameters stay out; "line" is stored for
  // its child although it has no parameters; "limit" has neither.
  EXPECT_EQ(storeText(*t.root),
            "grill_led_on=0 contour=2 nickname='Stage left' havixLock=0 "
            "line{ ch1{ volume=-6.5d mute=1 delay=0d name='Main' led=4294967295 "
            "eq{ eqtype3=3 eqgain3=2.25d eqfreq3=240d } "
            "geq{ gain1=0d on=0 } } } ");

  // Option bits: leave a child out; write the class id.
  t.geq->setOptions(Component::kDontStore);
  t.eq->setOptions(Component::kWriteClassId);
  // The last two groups of the text come from the eight bytes in turn: 1 and 2 give 0102, the
  // other six give 0304050607FF.
  t.eq->classId = UID{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 0xFF}};
  std::string text = storeText(*t.ch1);
  EXPECT_EQ(text.find("geq{"), std::string::npos);
  EXPECT_NE(text.find("eqfreq3=240d __classid='{12345678-9ABC-DEF0-0102-0304050607FF}' }"), std::string::npos);

  // A private row copy is not a constant name.
  t.p("line/ch1/delay")->setMax(400);
  // setMax() changes the range of this one parameter, which then no longer uses the shared table
  // row. Its name therefore arrives without kConstantName and gets the star.
  EXPECT_NE(storeText(*t.ch1).find("delay=0d* "), std::string::npos);
}

TEST(PortableComponent, StoreStopsOnAbortOrRefusedEvents) {
  Tree t;
  struct Abort : ArchiveContext::AbortCheck {
    bool shouldAbort() override { return ++asked > 2; }
    int asked = 0;
  } abort;
  struct CountingLock : ArchiveContext::Lock {
    void lock() override { depth++; }
    void unlock() override { depth--; }
    // Back at 0 when each lock() was matched by an unlock(), also on the ways out after a failure.
    int depth = 0;
  } lock;
  EventText events;
  ArchiveContext context;
  context.handler = &events;
  context.abortCheck = &abort;
  context.lock = &lock;
  EXPECT_FALSE(t.root->store(context));  // root, line, then ch1 aborts
  EXPECT_EQ(lock.depth, 0);
  // Objects that were begun are still closed after the abort, so the output stays balanced.
  EXPECT_NE(events.text.find("line{ ch1{ } }"), std::string::npos);

  // Refuses from the first, fourth or seventh event on, so the store has to give up at different
  // points of its walk, each time with the lock released.
  for (int after : {0, 3, 6}) {
    EventText refusing;
    refusing.refuseAfter = after;
    ArchiveContext c;
    c.handler = &refusing;
    c.lock = &lock;
    EXPECT_FALSE(t.root->store(c)) << after;
    EXPECT_EQ(lock.depth, 0);
  }
}

TEST(PortableComponent, StoreAndRestoreRoundTripThroughAttributes) {
  // Values differ from the starting ones (eqtype3 goes from 3 to 0, grill_led_on from 1 to 0), so
  // a parameter that restore() missed would show.
  Tree source;
  source.p("grill_led_on")->setValue(0, false);
  source.p("contour")->setValue(1, false);
  source.p("nickname")->setString("Balcony", false);
  source.p("line/ch1/volume")->setValue(-12.25f, false);
  source.p("line/ch1/mute")->setValue(1, false);
  source.p("line/ch1/delay")->setValue(37.5f, false);
  source.p("line/ch1/name")->setString("Fill", false);
  static_cast<ColorParam*>(source.p("line/ch1/led"))->setColor(0xFF00FF00u, false);
  source.p("line/ch1/eq/eqtype3")->setValue(0, false);
  source.p("line/ch1/eq/eqgain3")->setValue(-4.5f, false);
  source.p("line/ch1/eq/eqfreq3")->setValue(1234.5f, false);
  source.p("line/ch1/geq/gain1")->setValue(3.5f, false);  // read-only, persistent
  source.p("line/ch1/meter")->setValue(0.5f, false);      // not persistent
  source.p("clip")->setValue(1, false);                   // not persistent
  std::unique_ptr<Attributes> stored = storeTree(*source.root);

  Tree target;
  ParamTest::Recorder owner;
  // Takes the place of ch1 as owner of volume, so the recorder gets that parameter's change
  // message.
  target.ch1->getParameters().at(0)->setOwner(&owner);
  ASSERT_TRUE(restoreTree(*target.root, *stored));
  for (const char* path :
       {"grill_led_on", "contour", "line/ch1/volume", "line/ch1/mute", "line/ch1/delay", "line/ch1/led",
        "line/ch1/eq/eqtype3", "line/ch1/eq/eqgain3", "line/ch1/eq/eqfreq3", "line/ch1/geq/gain1"})
    EXPECT_EQ(target.p(path)->getValue(), source.p(path)->getValue()) << path;
  char text[256];
  target.p("nickname")->getString(text, sizeof text);
  EXPECT_STREQ(text, "Balcony");
  target.p("line/ch1/name")->getString(text, sizeof text);
  EXPECT_STREQ(text, "Fill");
  // The source has 0.5 here; the target stays at its starting 0 because meter was never stored.
  EXPECT_EQ(target.p("line/ch1/meter")->getValue(), 0.f);
  EXPECT_EQ(target.p("clip")->getValue(), 0.f);
  // A restore is an edit.
  EXPECT_EQ(owner.kinds, (std::vector<int>{2}));

  // And the restored tree stores the same again.
  EXPECT_EQ(storeText(*target.root), storeText(*source.root));
}

TEST(PortableComponent, RestoreMatchesMembersWithACursor) {
  // Parameters are looked up in the order of kChannelTable: volume, mute, delay. All three start
  // at 0, so a 0 in a row means that nothing was restored.
  struct Case {
    const char* members;  // name=value pairs in stored order
    float volume, mute, delay;
  } cases[] = {
      // In order.
      {"volume=-3 mute=1 delay=20", -3, 1, 20},
      // "volume" found by searching ahead, cursor left at "mute", which then matches.
      {"mute=1 volume=-3", -3, 1, 0},
      // Unknown members are skipped by the search.
      {"other=5 volume=-3 x=1 mute=1 delay=20", -3, 1, 20},
      // Out of order: "volume" and "mute" are found ahead while the cursor
      // waits at "delay", which then matches.
      {"delay=20 volume=-3 mute=1", -3, 1, 20},
      // Repeated names: the first one ahead is used; the cursor, once past
      // "mute", never goes back, so the second "mute" is not used either.
      {"mute=1 volume=-1 volume=-2 mute=0", -1, 1, 0},
      {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    Attributes members;
    std::string specifier = c.members;
    size_t at = 0;
    while (at < specifier.size()) {
      size_t space = specifier.find(' ', at);
      std::string pair = specifier.substr(at, space == std::string::npos ? std::string::npos : space - at);
      at = space == std::string::npos ? specifier.size() : space + 1;
      size_t eq = pair.find('=');
      // Created and appended by hand because getOrAdd() would not add a second member under a name
      // already there, and one row needs both.
      Attribute* a = members.getAllocator()->createAttribute(pair.substr(0, eq).c_str(), 0);
      a->setDouble(std::stod(pair.substr(eq + 1)));
      ASSERT_TRUE(members.append(a));
    }
    TestComponent ch1("ch1", kChannelTable, int(std::size(kChannelTable)));
    ASSERT_TRUE(restoreTree(ch1, members));
    EXPECT_FLOAT_EQ(ch1.findParameter("volume")->getValue(), c.volume) << c.members;
    EXPECT_FLOAT_EQ(ch1.findParameter("mute")->getValue(), c.mute) << c.members;
    EXPECT_FLOAT_EQ(ch1.findParameter("delay")->getValue(), c.delay) << c.members;
  }
}

TEST(PortableComponent, RestoreConvertsMemberKindsAndSkipsBrokenValues) {
  Tree t;
  // Starting values that are neither the default nor what is restored; they separate a value that
  // was kept from one that was set.
  t.p("line/ch1/volume")->setValue(-20, false);
  t.p("line/ch1/delay")->setValue(10, false);
  t.p("line/ch1/name")->setString("keep?", false);
  t.p("line/ch1/eq/eqgain3")->setValue(5, false);

  Attributes top;
  Attributes* line = top.getOrAdd("line")->setAttributes();
  Attributes* ch1 = line->getOrAdd("ch1")->setAttributes();
  ch1->getOrAdd("volume")->setInt64(-7);                 // integer for a float
  ch1->getOrAdd("mute")->setDouble(1.9);                 // double for a toggle: truncated to 1
  ch1->getOrAdd("delay")->setDouble(std::nan(""));       // not finite: kept
  ch1->getOrAdd("name")->setInt64(3);                    // not text: empty
  ch1->getOrAdd("led")->setInt64(0x1FFFFFFFFll);         // low 32 bits
  ch1->getOrAdd("eq")->setInt64(4);                      // not an object: eq unchanged
  top.getOrAdd("havixLock")->setDouble(1e300);           // far out of range: clamped
  EXPECT_TRUE(top.getOrAdd("contour")->setString("2"));  // not a number: 0
  top.getOrAdd("grill_led_on")->setDouble(-1e300);

  // Unusable values are passed over one by one; the restore as a whole still succeeds.
  ASSERT_TRUE(restoreTree(*t.root, top));
  EXPECT_FLOAT_EQ(t.p("line/ch1/volume")->getValue(), -7.f);
  EXPECT_FLOAT_EQ(t.p("line/ch1/mute")->getValue(), 1.f);
  EXPECT_FLOAT_EQ(t.p("line/ch1/delay")->getValue(), 10.f);
  char text[256];
  t.p("line/ch1/name")->getString(text, sizeof text);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(static_cast<ColorParam*>(t.p("line/ch1/led"))->getColor(), 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(t.p("line/ch1/eq/eqgain3")->getValue(), 5.f);
  EXPECT_FLOAT_EQ(t.p("havixLock")->getValue(), 1.f);
  EXPECT_FLOAT_EQ(t.p("contour")->getValue(), 0.f);
  EXPECT_FLOAT_EQ(t.p("grill_led_on")->getValue(), 0.f);  // held at the int range, then clamped
}

TEST(PortableComponent, FiltersChooseWhatIsStoredRestoredAndReset) {
  // Takes everything but the names it is given.
  struct Skip : ArchiveFilter {
    bool acceptRestore(TypeId, const char* name, void*) override {
      // The list is one string with a space after each name. geq passes with the list mute eq,
      // since geq and a space do not occur in it.
      return skip.find(std::string(name) + " ") == std::string::npos;
    }
    bool acceptStore(TypeId type, const char* name, void* object) override { return acceptRestore(type, name, object); }
    std::string skip;
  } filter;
  filter.skip = "mute eq ";

  Tree t;
  t.p("line/ch1/volume")->setValue(-3, false);
  t.p("line/ch1/mute")->setValue(1, false);
  t.p("line/ch1/eq/eqgain3")->setValue(4, false);
  t.p("nickname")->setString("n", false);
  std::string text = storeText(*t.root, &filter);
  EXPECT_EQ(text.find("mute="), std::string::npos);
  EXPECT_EQ(text.find(" eq{"), std::string::npos);
  EXPECT_NE(text.find(" geq{"), std::string::npos);
  EXPECT_NE(text.find("volume=-3d"), std::string::npos);

  // Reset: persistent only, filtered, through the tree.
  t.p("clip")->setValue(1, false);
  // With true as first argument just persistent parameters go back to their starting values; the
  // filter is asked for parameters and for children.
  t.root->resetParameters(true, false, &filter);
  EXPECT_FLOAT_EQ(t.p("line/ch1/volume")->getValue(), 0.f);
  EXPECT_FLOAT_EQ(t.p("line/ch1/mute")->getValue(), 1.f);        // filtered out
  EXPECT_FLOAT_EQ(t.p("line/ch1/eq/eqgain3")->getValue(), 4.f);  // child filtered out
  EXPECT_FLOAT_EQ(t.p("clip")->getValue(), 1.f);                 // not persistent
  char nick[8];
  t.p("nickname")->getString(nick, sizeof nick);
  EXPECT_STREQ(nick, "");
  // Without the limit to persistent ones and without a filter, clip and the eq branch are reset as
  // well. This also puts mute back to 0 for the restore below.
  t.root->resetParameters(false, false, nullptr);
  EXPECT_FLOAT_EQ(t.p("clip")->getValue(), 0.f);
  EXPECT_FLOAT_EQ(t.p("line/ch1/eq/eqgain3")->getValue(), 0.f);

  // A filtered parameter whose member sits at the cursor moves the cursor on.
  Attributes members;
  members.getOrAdd("volume")->setDouble(-1);
  // mute offers 1 but must stay 0, and delay after it must still be found.
  members.getOrAdd("mute")->setInt64(1);
  members.getOrAdd("delay")->setDouble(30);
  ArchiveContext context;
  context.attributes = &members;
  context.filter = &filter;
  ASSERT_TRUE(t.ch1->restore(context));
  EXPECT_FLOAT_EQ(t.p("line/ch1/volume")->getValue(), -1.f);
  EXPECT_FLOAT_EQ(t.p("line/ch1/mute")->getValue(), 0.f);
  EXPECT_FLOAT_EQ(t.p("line/ch1/delay")->getValue(), 30.f);
}

TEST(PortableComponent, IdleWalksTheTreeAndDestructionFreesIt) {
  Tree t;
  t.root->idle();
  // Once each: a single call at the root reaches every component and none twice.
  for (TestComponent* c : {t.root, t.line, t.ch1, t.limit, t.eq, t.geq}) EXPECT_EQ(c->idles, 1);

  bool ownedGone = false, keptGone = false, arrayGone = false;
  struct Array : ComponentArray {
    ~Array() override { *gone = true; }
    bool* gone;
  };
  auto* owned = new TestComponent("owned");
  owned->deleted = &ownedGone;
  auto* kept = new TestComponent("kept");
  kept->deleted = &keptGone;
  // The parent only lets go of such a child; the test deletes it at the end.
  kept->setOptions(Component::kNotOwned);
  auto* array = new Array;
  array->gone = &arrayGone;
  // Declared before the block because it gets a last message when the parent's parameters are
  // destroyed.
  ParamTest::Recorder observer;
  {
    TestComponent parent("parent", kGeqTable, 2);
    EXPECT_TRUE(parent.addChild(owned));
    EXPECT_TRUE(parent.addChild(kept));
    EXPECT_TRUE(parent.addComponentArray(array));
    EXPECT_TRUE(parent.findParameter("on")->addObserver(&observer));
  }
  EXPECT_TRUE(ownedGone);
  EXPECT_TRUE(arrayGone);
  EXPECT_FALSE(keptGone);
  // Reset when the parent goes away, or it would point to a dead object.
  EXPECT_EQ(kept->getParent(), nullptr);
  // The single message of kind 5 comes from the parameter on as it is destroyed with its
  // component.
  EXPECT_EQ(observer.kinds, (std::vector<int>{5}));
  delete kept;
  EXPECT_TRUE(keptGone);
}
