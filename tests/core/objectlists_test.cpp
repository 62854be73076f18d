// Containers of objects as queues of saved attribute lists, persistent
// attribute lists, and the storage and archive base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/attributes/persistentattributes.h"
#include "core/attributes/unqueuedvalue.h"
#include "core/containers/objectarray.h"
#include "core/object/objectreference.h"
#include "core/storage/archive.h"
#include "core/storage/memorystreamobject.h"
#include "core/storage/storage.h"
#include "testobjects.h"

namespace {

// The cast to Probe is unchecked, so the container may hold nothing but Probe objects. The keys
// come back in container order, which lets a single comparison check both content and order.
std::vector<int> keysOf(const Container& c) {
  std::vector<int> keys;
  for (int32_t i = 0; i < c.count(); ++i) keys.push_back(static_cast<Probe*>(c.at(i))->key);
  return keys;
}

// Builds an array that owns its elements, so releasing the array also releases the probes. The
// caller receives the array's first reference and must release it. The keys {3, 1, 2} give probes
// named "probe 3", "probe 1" and "probe 2".
ObjectArray* probes(std::initializer_list<int> keys) {
  auto* array = new ObjectArray;
  array->setOwnsElements(true);
  for (int k : keys) (void)array->add(new Probe(k, ("probe " + std::to_string(k)).c_str()));
  return array;
}

// Saving turns each object into a list of attributes in the queue "rooms". Loading takes these
// lists out one by one and builds new objects from the class info. The keys are deliberately
// unsorted, so a container or queue that reordered them would show.
TEST(ObjectLists, SavedObjectsLoadBackInOrderAndConsumeTheQueue) {
  ObjectArray* rooms = probes({3, 1, 2});
  Attributes list;
  ASSERT_TRUE(list.saveObjects("rooms", rooms));
  ASSERT_EQ(list.getQueue("rooms")->count(), 3);

  ObjectArray loaded;
  ASSERT_TRUE(list.loadObjects("rooms", &loaded, &Probe::kClassInfo));
  EXPECT_EQ(keysOf(loaded), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(static_cast<Probe*>(loaded.at(0))->name, "probe 3");
  EXPECT_NE(loaded.at(0), rooms->at(0));
  // The array was not told to own its elements; loading switches that on, because nobody else
  // holds the new objects.
  EXPECT_TRUE(loaded.ownsElements());
  // The emptied queue stays in the list under its name, so getQueue still returns an object here
  // rather than null.
  EXPECT_EQ(list.getQueue("rooms")->count(), 0);
  rooms->release();

  // A missing name is an empty list, not damage.
  ObjectArray none;
  EXPECT_TRUE(list.loadObjects("absent", &none, &Probe::kClassInfo));
  EXPECT_TRUE(none.isEmpty());
}

// Saving a container is all or nothing: one object that refuses to save makes the call fail and
// leaves no entry under the name, not even for the objects that could be saved.
TEST(ObjectLists, AFailedSaveQueuesNothing) {
  ObjectArray* rooms = probes({1, 2, 3});
  static_cast<Probe*>(rooms->at(1))->failSave = true;
  Attributes list;
  EXPECT_FALSE(list.saveObjects("rooms", rooms));
  EXPECT_FALSE(list.contains("rooms"));
  rooms->release();
}

// Each case puts one unusable entry behind the good entries 1 and 2, then a good entry 5 behind
// that. Loading must return false but keep 1 and 2 in the target. Whether 5 is loaded as well is
// left open.
TEST(ObjectLists, ADamagedEntryMakesLoadingFailButKeepsWhatLoaded) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work on
    // the list they are given.
    void (*damage)(Attributes& list);
    std::vector<int> loaded;
  } cases[] = {
      {"a number in the queue", [](Attributes& l) { l.queueAttribute("rooms", Variant(7), 0); }, {1, 2}},
      {"an object that is no list",
       [](Attributes& l) {
         // kAdopt hands the reference from new to the queue, so the test must not release the
         // object itself.
         auto* stray = new Probe(9);
         l.queueObject("rooms", stray, Attributes::kAdopt);
       },
       {1, 2}},
      {"a list that does not load",
       [](Attributes& l) {
         auto* bad = new Attributes;  // no "key": Probe::load refuses it
         l.queueObject("rooms", bad, Attributes::kAdopt);
       },
       {1, 2}},
  };
  for (const Case& c : cases) {
    ObjectArray* rooms = probes({1, 2});
    Attributes list;
    ASSERT_TRUE(list.saveObjects("rooms", rooms));
    c.damage(list);
    // Saving again under the same name appends to the existing queue. The queue is then 1, 2, the
    // damage, 5.
    ObjectArray* more = probes({5});
    (void)list.saveObjects("rooms", more);  // a good entry behind the damage
    ObjectArray loaded;
    EXPECT_FALSE(list.loadObjects("rooms", &loaded, &Probe::kClassInfo)) << c.what;
    std::vector<int> keys = keysOf(loaded);
    // The size has to be checked first: resize would fill a shorter vector up with zeros and hide
    // how many objects were loaded.
    ASSERT_GE(keys.size(), 2u) << c.what;
    keys.resize(2);
    EXPECT_EQ(keys, c.loaded) << c.what;
    more->release();
    rooms->release();
  }

  // A plain value under the name is an error, whereas a name that is missing altogether loads as
  // an empty list.
  Attributes notAQueue;
  notAQueue.setInt("rooms", 3);
  ObjectArray target;
  EXPECT_FALSE(notAQueue.loadObjects("rooms", &target, &Probe::kClassInfo));
  EXPECT_FALSE(notAQueue.loadObjects("rooms", &target, &Storage::kClassInfo));  // no factory
}

// unqueueObject looks for the next object of the wanted class and consumes what it passes. An
// object of another class is dropped and the search goes on; a plain value ends the search with
// null, even if a matching object waits behind it.
TEST(ObjectLists, UnqueueObjectDropsOtherClassesAndStopsAtPlainValues) {
  Attributes list;
  list.queueAttribute("q", Variant(1), 0);
  auto* nested = new Attributes;
  list.queueObject("q", nested, Attributes::kAdopt);
  EXPECT_EQ(list.unqueueObject("q", &Attributes::kClassInfo), nullptr);  // the number ends it
  EXPECT_EQ(list.getQueue("q")->count(), 1);                             // and is consumed
  ObjectReference<Object> got = list.unqueueObject("q", &Attributes::kClassInfo);
  EXPECT_EQ(got, nested);
  got.reset();

  auto* probe = new Probe(1);
  auto* wanted = new Attributes;
  list.queueObject("q", probe, Attributes::kAdopt);
  list.queueObject("q", wanted, Attributes::kAdopt);
  // The counter is static and shared by the tests, so it is set to zero right before the call
  // whose effect is measured.
  Probe::destroyed = 0;
  got = list.unqueueObject("q", &Attributes::kClassInfo);
  EXPECT_EQ(got, wanted);
  EXPECT_EQ(Probe::destroyed, 1);  // the probe was dropped, not leaked
}

// The class passed in decides what the iterator yields. Attribute gives the queue entries
// themselves, and another class gives the objects stored in them. Neither way removes an entry, so
// the count is still 2 at the end.
TEST(ObjectLists, QueueIteratorsLeaveTheQueueAlone) {
  Attributes list;
  auto* probe = new Probe(1);
  list.queueObject("q", probe, Attributes::kAdopt);
  list.queueAttribute("q", Variant(2), 0);

  ObjectReference<Iterator> entries = list.newQueueIterator("q", &Attribute::kClassInfo);
  ASSERT_NE(entries, nullptr);
  int count = 0;
  while (!entries->done()) count += entries->next()->canCast(&Attribute::kClassInfo) ? 1 : 0;
  EXPECT_EQ(count, 2);
  entries.reset();

  ObjectReference<Iterator> values = list.newQueueIterator("q", &Probe::kClassInfo);
  EXPECT_EQ(values->next(), probe);
  EXPECT_FALSE(values->done());
  EXPECT_EQ(values->next(), nullptr);  // the number: null, not skipped
  EXPECT_TRUE(values->done());
  values.reset();
  EXPECT_EQ(list.getQueue("q")->count(), 2);
  // A missing name gives a null iterator, not an empty one, so a caller must check before using
  // it.
  EXPECT_EQ(list.newQueueIterator("missing", &Probe::kClassInfo), nullptr);
}

// The last argument of storeObject selects the form: false saves the object into a nested
// attribute list, true keeps a clone of the object. restoreObject accepts both forms, so the loop
// expects the same result from each.
TEST(ObjectLists, StoredObjectsRestoreIntoFreshObjects) {
  Attributes list;
  Probe original(4, "four");
  ASSERT_TRUE(list.storeObject("saved", &original, false));
  ASSERT_TRUE(list.storeObject("cloned", &original, true));
  ASSERT_NE(list.getAttributes("saved"), nullptr);
  EXPECT_NE(unknownCast<Probe>(list.getObject("cloned")), nullptr);

  for (const char* name : {"saved", "cloned"}) {
    Probe fresh;
    EXPECT_TRUE(list.restoreObject(name, &fresh)) << name;
    EXPECT_TRUE(fresh.equals(original));
    EXPECT_EQ(fresh.name, "four");
  }
  // A clone of a Probe cannot be restored into an array, and a missing name fails too.
  ObjectArray unrelated;
  EXPECT_FALSE(list.restoreObject("cloned", &unrelated));
  EXPECT_FALSE(list.restoreObject("missing", &unrelated));
  // The failed save must not leave a partly filled list under the name.
  original.failSave = true;
  EXPECT_FALSE(list.storeObject("failed", &original, false));
  EXPECT_FALSE(list.contains("failed"));
}

// The attributes are saved as a queue with one entry per attribute, and each entry carries its
// name as data. That keeps the insertion order b, a and lets a name contain blanks, slashes and
// brackets.
TEST(PersistentAttributes, SavedAndLoadedKeepOrderAndNames) {
  PersistentAttributes source;
  source.setInt("b", 1);
  source.setInt("a", 2);
  source.setText("odd name/with (chars)", "x");
  auto storageList = makeObject<Attributes>();
  {
    Storage storage(*storageList);
    ASSERT_TRUE(source.save(storage));
  }
  ASSERT_EQ(storageList->getQueue("")->count(), 3);

  PersistentAttributes loaded;
  // Loading replaces the contents: the count of 3 below shows that "stale" is gone.
  loaded.setInt("stale", 1);
  {
    Storage storage(*storageList);
    ASSERT_TRUE(loaded.load(storage));
  }
  CString n0, n1, n2;
  loaded.getAttributeName(n0, 0);
  loaded.getAttributeName(n1, 1);
  loaded.getAttributeName(n2, 2);
  EXPECT_STREQ(n0.str(), "b");
  EXPECT_STREQ(n1.str(), "a");
  EXPECT_STREQ(n2.str(), "odd name/with (chars)");
  EXPECT_EQ(loaded.countAttributes(), 3);
  EXPECT_EQ(loaded.getInt64("a"), 2);
  EXPECT_EQ(storageList->getQueue("")->count(), 0);
}

// Storage only refers to the list, so what was saved through it can be read back through the same
// object.
TEST(Attribute, SavesAsIdAndValue) {
  Attribute a("gain");
  a.setValue(Variant(3), 0);
  Attributes list;
  Storage out(list);
  ASSERT_TRUE(a.save(out));
  EXPECT_TRUE(list.getString("id").equals(String("gain")));
  EXPECT_EQ(list.getInt64("value"), 3);
  Attribute b;
  ASSERT_TRUE(b.load(out));
  EXPECT_STREQ(b.getName().str(), "gain");
  EXPECT_EQ(b.getValue().asInt(), 3);
}

// Saving replaces what the target list held and clones nested objects, so the two lists do not
// share "nested" and a later change to one copy does not show in the other.
TEST(Attributes, SaveAndLoadExchangeClones) {
  Attributes source;
  source.setInt("x", 1);
  auto* nested = new Attributes;
  source.setObject("nested", static_cast<IObject*>(nested), Attributes::kAdopt);
  Attributes through;
  through.setInt("stale", 0);
  Storage storage(through);
  ASSERT_TRUE(source.save(storage));
  EXPECT_FALSE(through.contains("stale"));
  EXPECT_NE(through.getAttributes("nested"), nested);
  Attributes back;
  ASSERT_TRUE(back.load(storage));
  EXPECT_EQ(back.getInt64("x"), 1);
  EXPECT_NE(back.getAttributes("nested"), nullptr);
}

// An archive whose "bytes" are a kept attribute list, so the base can be
// tested without a file format.
class ListArchive : public Archive {
 public:
  explicit ListArchive(IStream* stream = nullptr) : Archive(stream) {}
  int32_t getFormat() const override { return 99; }
  bool isAnonymous() const override { return true; }
  bool saveAttributes(const CString&, const Attributes& list) override {
    ++saves;
    // copyFrom takes a pointer to a mutable list, so the const of the parameter has to be cast
    // away.
    kept.copyFrom(const_cast<Attributes*>(&list));
    return true;
  }
  bool loadAttributes(const CString&, Attributes& list) override {
    // Simulates unreadable data: the load fails before the caller's list is touched.
    if (!readable) return false;
    list.copyFrom(&kept);
    return true;
  }
  Attributes kept;
  int saves = 0;
  bool readable = true;
};

/// Remembers the archive mode and context it was loaded with.
class ModeProbe : public Probe {
 public:
  bool load(const Storage& storage) override {
    ++loads;
    Archive* archive = storage.getArchive();
    mode = archive ? archive->getMode().str() : "<none>";
    hadContext = archive && archive->getContext();
    return Probe::load(storage);
  }
  int loads = 0;
  std::string mode;
  bool hadContext = false;
};

// The object is saved to attributes first and the archive writes only if that worked, so a
// refusing object leaves the save counter at 0. In the other direction, attributes that cannot be
// read mean the object's own load is not called.
TEST(Archive, SavesAndLoadsObjectsThroughStorage) {
  ListArchive archive;
  Probe failing(1);
  failing.failSave = true;
  EXPECT_FALSE(archive.saveObject("", failing));
  EXPECT_EQ(archive.saves, 0);  // nothing written

  Probe good(5, "five");
  ASSERT_TRUE(archive.saveObject("", good));
  // The mode must be set before loading, since the object reads it from the storage while it
  // loads.
  archive.setMode(Archive::kModeCopy);
  ModeProbe loaded;
  ASSERT_TRUE(archive.loadObject("", loaded));
  EXPECT_EQ(loaded.key, 5);
  EXPECT_EQ(loaded.mode, "copy");

  archive.readable = false;
  ModeProbe untouched;
  EXPECT_FALSE(archive.loadObject("", untouched));
  EXPECT_EQ(untouched.loads, 0);
}

TEST(Archive, ReleasesItsContextOnceAndLeavesTheStreamAlone) {
  auto stream = makeObject<MemoryStreamObject>();
  auto context = makeObject<Attributes>();
  {
    ListArchive archive(stream.get());
    archive.setContext(context.get());
    // One reference belongs to the test and one to the archive. The archive's destructor must give
    // back just its own, which brings the count to 1 below.
    EXPECT_EQ(context->getRetainCount(), 2);
    EXPECT_EQ(archive.getStream(), stream);
    EXPECT_EQ(archive.getContext(), context);
    EXPECT_TRUE(archive.getMode().isEmpty());
    EXPECT_EQ(archive.getFlags(), 0);
  }
  EXPECT_EQ(context->getRetainCount(), 1);
  EXPECT_EQ(stream->getRetainCount(), 1);
  context.reset();
  stream.reset();

  Attributes list;
  Storage bare(list);
  EXPECT_EQ(bare.getArchive(), nullptr);
  EXPECT_EQ(&bare.getAttributes(), &list);
  ModeProbe probe;
  // Probe::load refuses a list without "key".
  list.setInt("key", 1);
  ASSERT_TRUE(probe.load(bare));
  EXPECT_EQ(probe.mode, "<none>");
}

}  // namespace

// A list that replaces its contents from a list nested in itself must keep the
// nested list alive while it empties itself.
TEST(Attributes, ReplacingContentsFromANestedListKeepsItAlive) {
  // Mode 0 copies from the nested list, mode 1 restores a plain list from it, and mode 2 does the
  // same with a persistent list.
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    Attributes* list = mode == 2 ? new PersistentAttributes : new Attributes;
    auto* sub = new Attributes;
    // A persistent list loads from a queue of saved attributes, so the nested list must be filled
    // by a save and not by setInt.
    if (mode == 2) {
      PersistentAttributes source;
      source.setInt("x", 5);
      Storage storage(*sub);
      ASSERT_TRUE(source.save(storage));
    } else {
      sub->setInt("x", 5);
    }
    list->setInt("y", 1);
    // The outer list now holds the only reference to the nested one. Emptying the outer list would
    // destroy the source before it is read, unless the operation retains it.
    ASSERT_TRUE(list->setAttribute("sub", objectVariant(sub), IAttributeList::kAdopt));
    if (mode == 0)
      list->copyFrom(sub);
    else
      EXPECT_TRUE(list->restoreObject("sub", list));  // load from the nested list
    EXPECT_EQ(list->getInt64("x"), 5);
    EXPECT_FALSE(list->contains("y"));
    list->release();
  }
  // Adding from a nested list whose own "sub" replaces it in the outer list.
  auto list = makeObject<Attributes>();
  auto* sub = new Attributes;
  sub->setInt("sub", 7);
  sub->setInt("z", 8);
  ASSERT_TRUE(list->setAttribute("sub", objectVariant(sub), IAttributeList::kAdopt));
  // Copying "sub" overwrites the entry that holds the source list, and with it the only reference,
  // while "z" may still have to be read.
  list->addFrom(sub, nullptr);
  EXPECT_EQ(list->getInt64("sub"), 7);
  EXPECT_EQ(list->getInt64("z"), 8);
}
