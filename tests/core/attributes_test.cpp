/*
 * Exercises the attribute list from outside: typed reads and writes, queues, ownership flags,
 * copying, filtering, name cleaning, scripting and creation by name. Order is checked by comparing
 * the names read back by index with an expected vector, and ownership by reading retain counts of
 * Probe objects. Probe also counts destructions in one static counter, so a test that reads it
 * sets it to 0 first. ForeignList stands in where copying has to work through the list interface
 * alone.
 */
#include "core/attributes/attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/attributes/attributefilter.h"
#include "core/attributes/attributequeue.h"
#include "core/attributes/persistentattributes.h"
#include "core/attributes/unqueuedvalue.h"
#include "core/containers/containerclasses.h"
#include "core/object/classregistry.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "testobjects.h"

namespace {

// Reads by index, so comparing the result checks order and count together. An index whose name
// cannot be read adds nothing, which makes the vector shorter than expected instead of holding a
// blank.
std::vector<std::string> namesOf(const IAttributeList& list) {
  std::vector<std::string> out;
  CString name;
  for (int32_t i = 0; i < list.countAttributes(); ++i)
    if (list.getAttributeName(name, i)) out.push_back(name.str());
  return out;
}

/// An attribute list that is no framework Attributes: it forwards to one but
/// does not answer the native-object interface.
class ForeignList : public Unknown, public IAttributeList {
 public:
  // The new list starts with one reference, which the wrapper owns and gives back in its
  // destructor.
  ForeignList() : inner_(new Attributes) {}
  ~ForeignList() override { inner_->release(); }
  // Lets a test fill the list with calls the forwarding overrides do not offer, such as setObject
  // with an ownership flag.
  Attributes& inner() { return *inner_; }

  // Answers with the wrapper itself and leaves other interfaces to Unknown. Passing the query on
  // to inner_ would hand out the framework list, and the copy tests would no longer run against a
  // foreign one.
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<IAttributeList>(this, iid, out) ? kResultOk : Unknown::queryInterface(iid, out);
  }
  // References taken through the list interface must count on the wrapper, not on inner_, whose
  // single reference belongs to the wrapper.
  DELEGATE_REFCOUNT(Unknown)
  tresult createInstance(const UID& c, const UID& i, void** out) override { return inner_->createInstance(c, i, out); }
  bool isEmpty() const override { return inner_->isEmpty(); }
  int32_t countAttributes() const override { return inner_->countAttributes(); }
  bool getAttributeName(CString& out, int32_t i) const override { return inner_->getAttributeName(out, i); }
  bool getAttributeValue(Variant& out, int32_t i) const override { return inner_->getAttributeValue(out, i); }
  bool setAttribute(const CString& n, const Variant& v, int32_t f) override { return inner_->setAttribute(n, v, f); }
  bool getAttribute(Variant& out, const CString& n) const override { return inner_->getAttribute(out, n); }
  bool queueAttribute(const CString& n, const Variant& v, int32_t f) override {
    return inner_->queueAttribute(n, v, f);
  }
  bool unqueueAttribute(const CString& n, UnqueuedValue& out) override { return inner_->unqueueAttribute(n, out); }
  bool contains(const CString& n) const override { return inner_->contains(n); }
  bool removeAttribute(const CString& n) override { return inner_->removeAttribute(n); }
  void removeAll() override { inner_->removeAll(); }
  void copyFrom(IAttributeList* o) override { inner_->copyFrom(o); }
  void addFrom(IAttributeList* o, IAttributeFilter* f) override { inner_->addFrom(o, f); }

 private:
  Attributes* inner_;
};

// Setting a=1, b=2, a=3 leaves the order a, b with a at 3: a known name keeps its position. The
// removals then show that the result tells whether the name was there, so the second one is false.
TEST(Attributes, SetReplacesInPlaceAndAppendsNewNames) {
  Attributes list;
  list.setInt("a", 1);
  list.setInt("b", 2);
  list.setInt("a", 3);
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(list.getInt64("a"), 3);
  EXPECT_TRUE(list.removeAttribute("a"));
  EXPECT_FALSE(list.removeAttribute("a"));
  EXPECT_EQ(list.lookup("A"), nullptr);  // names are case-sensitive
  // The two getters fail differently: getAttribute leaves its output as it was (still 7), while
  // getAttributeName empties it even when the index is out of range.
  Variant untouched(7);
  EXPECT_FALSE(list.getAttribute(untouched, "a"));
  EXPECT_EQ(untouched.asInt(), 7);
  CString name("x");
  EXPECT_FALSE(list.getAttributeName(name, 5));
  EXPECT_TRUE(name.isEmpty());
}

// A long list finds names through its index; setting, removing, copying and
// emptying it must keep the index in step with the items. Checked against a
// model over lengths on both sides of the index threshold.
TEST(Attributes, LongListsFindEveryNameThroughEveryChange) {
  // One length stays below the threshold, one sits exactly on it and one is far above. The
  // removals below also take the middle list from the threshold to under it.
  for (int length : {Attributes::kIndexThreshold - 1, Attributes::kIndexThreshold, 300}) {
    Attributes list;
    std::vector<std::pair<std::string, int64_t>> model;  // in list order
    // Takes the list as a parameter so that copies can be held against the same model. It reads
    // entries both by position and by name, so an index pointing at the wrong item shows up even
    // when the order is right. A failed ASSERT leaves only this lambda, and the test goes on with
    // the next step.
    auto check = [&](const Attributes& l, const char* step) {
      ASSERT_EQ(l.countAttributes(), static_cast<int32_t>(model.size())) << step;
      for (size_t i = 0; i < model.size(); ++i) {
        EXPECT_STREQ(l.at(static_cast<int32_t>(i))->getName().str(), model[i].first.c_str()) << step;
        EXPECT_EQ(l.getInt64(CString(model[i].first.c_str())), model[i].second) << step << " " << model[i].first;
      }
      EXPECT_FALSE(l.contains("missing")) << step;
    };
    for (int i = 0; i < length; ++i) {
      std::string name = "n" + std::to_string(i);
      list.setInt64(CString(name.c_str()), i);
      model.emplace_back(name, i);
    }
    check(list, "filled");
    // With 300 entries this rewrites 100 of them: n3 becomes -3, n6 becomes -6. The positions must
    // not move, since the model changes only the values.
    for (int i = 0; i < length; i += 3) {  // replaced in place
      list.setInt64(CString(model[i].first.c_str()), -i);
      model[i].second = -i;
    }
    check(list, "replaced");
    // Going from the end backwards keeps i valid, because erasing shifts only later entries. With
    // 300 entries it removes 299, 295 and so on down to 3, which is 75 entries, and 225 remain.
    for (int i = length - 1; i >= 0; i -= 4) {  // removed, then looked up at once
      // Taken before the erase, because model[i] no longer means this entry afterwards and the
      // name is still needed for the lookup.
      const CString name(model[i].first.c_str());
      EXPECT_TRUE(list.removeAttribute(name));
      model.erase(model.begin() + i);
      EXPECT_EQ(list.lookup(name), nullptr);
    }
    check(list, "removed");
    list.setInt64("late", 7);  // added after removals
    model.emplace_back("late", 7);
    check(list, "added");
    Attributes copy(list);
    check(copy, "copied");
    Attributes assigned;
    // An entry that copyFrom has to discard: if it survived, the count would no longer match the
    // model.
    assigned.setInt64("old", 1);
    assigned.copyFrom(&list);
    check(assigned, "copyFrom");
    list.removeAll();
    model.clear();
    check(list, "emptied");
    // An emptied list must accept and find names again, so removeAll may not leave stale index
    // entries behind.
    list.setInt64("again", 1);
    EXPECT_EQ(list.getInt64("again"), 1);
  }
}

// Typed getters convert numbers but do not parse text: 2.9 and -2.9 are cut towards zero to 2 and
// -2, while the text "12" reads as 0. A missing name also reads as 0, so getInt64 cannot tell the
// two apart.
TEST(Attributes, TypedReadsFollowTheValueKinds) {
  Attributes list;
  list.setAttribute("pos", Variant(2.9), 0);
  list.setAttribute("neg", Variant(-2.9), 0);
  list.setText("text", "12");
  list.setInt("int", 5);
  EXPECT_EQ(list.getInt64("pos"), 2);
  EXPECT_EQ(list.getInt64("neg"), -2);
  EXPECT_EQ(list.getInt64("text"), 0);
  EXPECT_EQ(list.getInt64("missing"), 0);

  // The result of getFloat says whether the name exists, not whether the value is a number. The
  // text gives true and writes 0, while a missing name gives false and leaves 9 in place.
  float f = 9.0f;
  EXPECT_TRUE(list.getFloat("text", f));
  EXPECT_EQ(f, 0.0f);
  EXPECT_TRUE(list.getFloat("int", f));
  EXPECT_EQ(f, 5.0f);
  f = 9.0f;
  EXPECT_FALSE(list.getFloat("missing", f));
  EXPECT_EQ(f, 9.0f);

  // Reading as text does format a number, so 5 becomes "5", although the opposite direction is not
  // parsed.
  CString c;
  list.getCString("int", c);
  EXPECT_STREQ(c.str(), "5");
  EXPECT_TRUE(list.getString("missing").isEmpty());
  EXPECT_TRUE(list.getString("text").equals(String("12")));

  // The probe lives on the stack and is destroyed before the list. That works only because flag 0
  // stores the pointer without a reference for the list to release later.
  Probe probe(1, "probe text");
  list.setObject("object", static_cast<IObject*>(&probe), 0);
  String s;
  // An object value is asked for its own text. It is returned by getObject, but getAttributes
  // gives null because a Probe is no attribute list.
  EXPECT_TRUE(list.getString("object", s));
  EXPECT_TRUE(s.equals(String("probe text")));
  EXPECT_EQ(list.getObject("object"), static_cast<IObject*>(&probe));
  EXPECT_EQ(list.getObject("int"), nullptr);
  EXPECT_EQ(list.getAttributes("object"), nullptr);
}

// Queueing onto a name that holds a plain value turns the entry into a queue at the same position.
// The old 5 is dropped, not queued: the first value out is 1.
TEST(Attributes, QueueReplacesAValueInPlaceAndUnqueuesFirstInFirstOut) {
  Attributes list;
  list.setInt("before", 0);
  list.setInt("x", 5);
  list.setInt("after", 0);
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(list.queueAttribute("x", Variant(i), 0));
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"before", "x", "after"}));
  ASSERT_NE(list.getQueue("x"), nullptr);

  for (int i = 1; i <= 3; ++i) {
    UnqueuedValue out;
    ASSERT_TRUE(list.unqueueAttribute("x", out));
    EXPECT_EQ(out.getValue().asInt(), i);
  }
  UnqueuedValue out;
  // A known value in the holder shows that a failed unqueue does not touch it, whichever of the
  // three reasons made it fail.
  out.assign(Variant(42));
  EXPECT_FALSE(list.unqueueAttribute("x", out));        // empty queue
  EXPECT_FALSE(list.unqueueAttribute("before", out));   // no queue
  EXPECT_FALSE(list.unqueueAttribute("missing", out));  // no name
  EXPECT_EQ(out.getValue().asInt(), 42);
}

// Puts four entries with different ownership into one queue and takes them out in the same order.
// Whatever the entry held inside, an object leaves with exactly one reference that the receiver
// must give back.
TEST(Attributes, UnqueuedObjectsCarryTheQueuesReference) {
  Probe::destroyed = 0;
  Attributes list;
  // Adopted: the queue takes our reference and hands it back on the way out.
  auto* adopted = new Probe(1);
  // The count of 1 from new passes to the queue, so the test must not release the probe itself.
  ASSERT_TRUE(list.queueObject("q", adopted, Attributes::kAdopt));
  // Weak: queued without a reference; on the way out the holder retains it.
  Probe weak(2);
  ASSERT_TRUE(list.queueObject("q", &weak, Attributes::kNone));
  // Shared: the queue retained it; the holder releases it when dropped.
  auto shared = makeObject<Probe>(3);
  ASSERT_TRUE(list.queueObject("q", shared.get(), Attributes::kShare));
  list.queueAttribute("q", Variant("text"), 0);

  // The adopted reference moves out unchanged: the count is 1, with nothing left in the queue, and
  // resetting it destroys the probe.
  ObjectReference<IObject> first = list.unqueueReference("q");
  ASSERT_EQ(unknownCast<Probe>(first.get()), adopted);
  EXPECT_EQ(adopted->getRetainCount(), 1);
  first.reset();
  EXPECT_EQ(Probe::destroyed, 1);

  {
    UnqueuedValue second;
    ASSERT_TRUE(list.unqueueAttribute("q", second));
    // One reference belongs to the stack object itself and one to the holder. takeObject moves the
    // holder's reference to taken and leaves the holder empty, so it is released once at the end
    // of the block and the count returns to 1.
    EXPECT_EQ(weak.getRetainCount(), 2);
    ObjectReference<IUnknown> taken = second.takeObject();
    EXPECT_EQ(unknownCast<Probe>(taken.get()), &weak);
    EXPECT_TRUE(second.getValue().isEmpty());
  }
  EXPECT_EQ(weak.getRetainCount(), 1);
  {
    UnqueuedValue third;
    ASSERT_TRUE(list.unqueueAttribute("q", third));
    // One reference is the test's and the other came from the queue. The holder takes that one
    // over without retaining again, otherwise the count would be 3.
    EXPECT_EQ(shared->getRetainCount(), 2);
  }  // not taken: released by the holder
  EXPECT_EQ(shared->getRetainCount(), 1);
  shared.reset();

  EXPECT_EQ(list.unqueueReference("q"), nullptr);  // a text is consumed, no object
  // Taking the last entry leaves the queue in the list, empty but still found under its name.
  EXPECT_EQ(list.getQueue("q")->count(), 0);
}

// Follows one count through the four flags: kNone leaves it at 1, kShare makes it 2, kClone leaves
// it at 2 because a separate Probe is stored, and kAdopt adds nothing to the 3 reached by the
// explicit retain. The list's end releases the shared and the adopted reference, giving 1.
TEST(Attributes, ValueFlagsDecideOwnership) {
  Probe::destroyed = 0;
  auto p = makeObject<Probe>(1);
  {
    Attributes list;
    list.setObject("weak", static_cast<IObject*>(p.get()), Attributes::kNone);
    EXPECT_EQ(p->getRetainCount(), 1);
    list.setObject("shared", static_cast<IObject*>(p.get()), Attributes::kShare);
    EXPECT_EQ(p->getRetainCount(), 2);
    list.setObject("clone", static_cast<IObject*>(p.get()), Attributes::kClone);
    EXPECT_EQ(p->getRetainCount(), 2);
    IObject* clone = list.getObject("clone");
    EXPECT_NE(unknownCast<Probe>(clone), p);
    EXPECT_EQ(unknownCast<Probe>(clone)->key, 1);
    // Supplies the reference that kAdopt takes over. Without it the list would release the one
    // held by p, and the probe would be gone while p still points to it.
    p->retain();
    list.setObject("adopted", static_cast<IObject*>(p.get()), Attributes::kAdopt);
    EXPECT_EQ(p->getRetainCount(), 3);
  }
  EXPECT_EQ(p->getRetainCount(), 1);
  EXPECT_EQ(Probe::destroyed, 1);  // the clone
}

// A nested list owned by the source is duplicated and a queue gets its own entries, but an object
// stored without a reference stays the same pointer and its count stays at 1.
TEST(Attributes, CloneIsDeepForOwnedValuesAndKeepsWeakReferences) {
  Probe outside(1);
  auto list = makeObject<Attributes>();
  auto* nested = new Attributes;
  nested->setInt("n", 1);
  list->setObject("nested", static_cast<IObject*>(nested), Attributes::kAdopt);
  list->setObject("weak", static_cast<IObject*>(&outside), 0);
  list->queueAttribute("queue", Variant(1), 0);
  list->queueAttribute("queue", Variant(2), 0);

  // clone returns a reference that belongs to the caller, released at the end of the test.
  auto* copy = static_cast<Attributes*>(list->clone());
  EXPECT_EQ(namesOf(*copy), namesOf(*list));
  EXPECT_NE(copy->getAttributes("nested"), nested);
  EXPECT_EQ(copy->getAttributes("nested")->getInt64("n"), 1);
  EXPECT_EQ(copy->getObject("weak"), static_cast<IObject*>(&outside));
  EXPECT_EQ(outside.getRetainCount(), 1);

  // The queues are independent.
  UnqueuedValue a, b, c;
  // Emptying the original's queue must not drain the copy, which still gives 1 first and has one
  // entry left.
  ASSERT_TRUE(list->unqueueAttribute("queue", a));
  ASSERT_TRUE(list->unqueueAttribute("queue", b));
  ASSERT_TRUE(copy->unqueueAttribute("queue", c));
  EXPECT_EQ(c.getValue().asInt(), 1);
  EXPECT_EQ(copy->getQueue("queue")->count(), 1);

  // The original goes first, so the read after it works only if the copy owns its nested list.
  list.reset();
  EXPECT_EQ(copy->getAttributes("nested")->getInt64("n"), 1);
  copy->release();
}

// Runs both ways of taking entries over from a list that is reachable only through its interface.
// copyFrom replaces the content and duplicates the nested list; addFrom keeps what is there,
// appends, and stores the same nested object with a reference of its own.
TEST(Attributes, CopyFromAForeignListCopiesNestedListsAndAddFromShares) {
  auto foreign = makeObject<ForeignList>();
  auto* sub = new Attributes;
  sub->setInt("deep", 1);
  // The foreign list becomes the only owner of sub. The raw pointer is kept for comparing
  // identities.
  foreign->inner().setObject("sub", static_cast<IObject*>(sub), Attributes::kAdopt);
  foreign->inner().setInt("plain", 2);

  Attributes copied;
  copied.setInt("old", 0);
  copied.copyFrom(foreign.get());
  EXPECT_EQ(namesOf(copied), (std::vector<std::string>{"sub", "plain"}));
  ASSERT_NE(copied.getAttributes("sub"), nullptr);
  EXPECT_NE(copied.getAttributes("sub"), sub);
  EXPECT_EQ(copied.getAttributes("sub")->getInt64("deep"), 1);

  Attributes added;
  added.setInt("old", 0);
  // A null filter lets all entries through.
  added.addFrom(foreign.get(), nullptr);
  EXPECT_EQ(namesOf(added), (std::vector<std::string>{"old", "sub", "plain"}));
  EXPECT_EQ(added.getAttributes("sub"), sub);

  foreign.reset();
  EXPECT_EQ(added.getAttributes("sub")->getInt64("deep"), 1);  // shared, still alive
  copied.copyFrom(&copied);                                    // onto itself: nothing changes
  EXPECT_EQ(copied.countAttributes(), 2);
}

// The last argument of setNames turns the meaning round: with false the listed names pass, with
// true they are held back, so a, b and c, d are the two halves of the same source.
TEST(Attributes, AddFromWithAFilter) {
  Attributes source;
  for (const char* n : {"a", "b", "c", "d"}) source.setInt(n, 1);
  AttributeFilter::Entry names[] = {{CString("a"), 0}, {CString("b"), 0}};
  auto filter = makeObject<AttributeFilter>();
  filter->setNames(names, 2, false);
  Attributes only;
  only.addFrom(&source, filter.get());
  EXPECT_EQ(namesOf(only), (std::vector<std::string>{"a", "b"}));

  // The clone is a separate filter with a reference owned by the test, hence the release at the
  // end.
  auto* excluding = static_cast<AttributeFilter*>(filter->clone());
  excluding->setNames(names, 2, true);
  Attributes rest;
  rest.addFrom(&source, excluding);
  EXPECT_EQ(namesOf(rest), (std::vector<std::string>{"c", "d"}));
  // A filter that was given no names matches nothing; it does not fall back to letting names
  // through.
  AttributeFilter empty;
  EXPECT_FALSE(empty.matches("a"));
  excluding->release();
}

// Replacement goes byte by byte and keeps the length: the space and the bracket in "Gain (dB)"
// give two underscores, and the two-byte UTF-8 letter before "l" also gives two.
// PersistentAttributes overrides this and leaves a name as it is.
TEST(Attributes, MakeValidNameReplacesAllButLettersAndDigits) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"Gain (dB)", "Gain__dB_"}, {"Out 1/2", "Out_1_2"}, {"\xC3\x96l", "__l"}, {"", ""}, {"ok9", "ok9"}};
  Attributes list;
  PersistentAttributes persistent;
  for (const Case& c : cases) {
    CString name(c.in);
    list.makeValidName(name);
    EXPECT_STREQ(name.str(), c.out) << c.in;
    CString kept(c.in);
    persistent.makeValidName(kept);
    EXPECT_STREQ(kept.str(), c.in);
  }
}

TEST(Attributes, CreateInstanceKnowsTheThreeListClasses) {
  Attributes list;
  // Starts non-null so that the check for null proves that a failed createInstance clears the
  // output.
  void* out = &list;
  EXPECT_EQ(list.createInstance(UID(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11), IAttributeList::iid, &out), kNoInterface);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(list.createInstance(AttributeQueue::kClassInfo.getClassUID(), IAttributeQueue::iid, &out), kResultOk);
  auto* queue = static_cast<IAttributeQueue*>(out);
  EXPECT_EQ(queue->release(), 0);  // the only reference
  // The instance arrives with a reference for the caller, given back below through the same
  // interface pointer.
  ASSERT_EQ(list.createInstance(PersistentAttributes::kClassInfo.getClassUID(), IAttributeList::iid, &out), kResultOk);
  EXPECT_NE(unknownCast<PersistentAttributes>(static_cast<IAttributeList*>(out)), nullptr);
  static_cast<IAttributeList*>(out)->release();
}

// Scripts reach entries in two ways: as properties named like the attribute, and through methods
// called by message. A property set from a script is shared, so the probe's count goes from 1 to
// 2, and the list keeps it alive after the test releases its own reference.
TEST(Attributes, ScriptingReachesTheList) {
  Attributes list;
  list.setInt("gain", 3);
  Variant v;
  EXPECT_TRUE(list.getProperty(v, "gain"));
  EXPECT_EQ(v.asInt(), 3);
  EXPECT_FALSE(list.getProperty(v, "missing"));
  auto* p = new Probe(1);
  EXPECT_TRUE(list.setProperty("object", objectVariant(p)));  // shared
  EXPECT_EQ(p->getRetainCount(), 2);
  p->release();

  Message count("countAttributes");
  EXPECT_TRUE(list.invokeMethod(v, count));
  EXPECT_EQ(v.asInt(), 2);
  // A fractional index is cut to a whole one, so 0.7 means entry 0, "gain".
  Message name("getAttributeName", Variant(0.7));
  EXPECT_TRUE(list.invokeMethod(v, name));
  EXPECT_TRUE(v.asString().equals(String("gain")));
  Message set("setAttribute", Variant("level"), Variant(4));
  EXPECT_TRUE(list.invokeMethod(v, set));
  Message get("getAttribute", Variant("level"));
  EXPECT_TRUE(list.invokeMethod(v, get));
  EXPECT_EQ(v.asInt(), 4);
  // Entry 1 is "object": "gain" came first and "level" was appended third. The result owns a
  // reference, so the value would outlast its removal from the list.
  Message value("getAttributeValue", Variant(1));
  EXPECT_TRUE(list.invokeMethod(v, value));
  EXPECT_TRUE(v.isOwned());
  EXPECT_EQ(unknownCast<Probe>(v.asObject()), p);
  v.clear();
  Message other("nothing");
  EXPECT_FALSE(list.invokeMethod(v, other));
}

// Creates each class under its registered name and expects its class info to carry the same name,
// so a renamed class or a dropped registration fails here. AttributeFilter is not registered, so
// it cannot be created by name.
TEST(Attributes, CreatedByName) {
  ClassRegistry registry;  // the process registry may be torn down by other tests
  ContainerClasses::registerClasses(registry);
  for (const char* name : {"Attributes", "AttributeQueue", "Attribute", "PersistentAttributes", "ObjectArray",
                           "ObjectList", "ObjectStack", "ObjectHashTable"}) {
    ObjectReference<Object> o = registry.createObject(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_STREQ(o->getClassInfo()->getName(), name);
  }
  EXPECT_EQ(registry.findClass("AttributeFilter"), nullptr);
}

}  // namespace
