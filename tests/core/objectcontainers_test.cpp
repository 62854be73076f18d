/*
 * Checks the object containers, first with the same tests run on array, list and stack, then with
 * tests for what is special to one class. The recurring question is who releases an element. A
 * container that owns its elements takes over the caller's reference on adding and releases it
 * when it is emptied or destroyed; one that does not merely borrows the pointers. Probe::destroyed
 * is shared by the tests, so those that read it set it to zero first.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/containers/emptyiterator.h"
#include "core/containers/interfacelist.h"
#include "core/containers/objectarray.h"
#include "core/containers/objectarrayiterator.h"
#include "core/containers/objecthashtable.h"
#include "core/containers/objectlist.h"
#include "core/containers/objectlistiterator.h"
#include "core/containers/objectstack.h"
#include "core/containers/scopedvalue.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/storage/storage.h"
#include "testobjects.h"

namespace {

// Walks the container through its public iterator, so the result shows iteration order. The
// pointers are borrowed; the iterator is a counted object and has to be released.
std::vector<Object*> elementsOf(Container& c) {
  std::vector<Object*> out;
  Iterator* it = c.newIterator();
  while (!it->done()) out.push_back(it->next());
  it->release();
  return out;
}

template <class C>
class ContainerTest : public ::testing::Test {};
using ContainerTypes = ::testing::Types<ObjectArray, ObjectList, ObjectStack>;
// Each container by its class's name rather than its place in the list.
struct ContainerName {
  // GoogleTest calls this for each type in the list. A type added there without a line here would
  // be reported as ObjectStack.
  template <class C>
  static std::string GetName(int) {
    if constexpr (std::is_same_v<C, ObjectArray>) return "ObjectArray";
    if constexpr (std::is_same_v<C, ObjectList>) return "ObjectList";
    return "ObjectStack";
  }
};
TYPED_TEST_SUITE(ContainerTest, ContainerTypes, ContainerName);

TYPED_TEST(ContainerTest, AddSortedKeepsTiesInInsertionOrder) {
  TypeParam c;
  c.setOwnsElements(true);
  auto *two = new Probe(2), *one = new Probe(1), *twoAgain = new Probe(2), *three = new Probe(3);
  // Keys 2, 1, 2, 3 become 1, 2, 2, 3. An element goes behind those equal to it, so two stays
  // ahead of twoAgain.
  for (Probe* p : {two, one, twoAgain, three}) ASSERT_TRUE(c.addSorted(p));
  EXPECT_EQ(elementsOf(c), (std::vector<Object*>{one, two, twoAgain, three}));
  // indexOf() looks for this very object, while indexOfEqual() compares values and stops at the
  // first match, which is two at index 1.
  EXPECT_EQ(c.indexOf(twoAgain), 2);
  Probe key(2);
  EXPECT_EQ(c.indexOfEqual(&key), 1);
  EXPECT_EQ(c.findEqual(&key), two);
  EXPECT_EQ(c.at(3), three);
  // Valid indexes are 0 to 3; anything outside gives null rather than a stray read.
  EXPECT_EQ(c.at(4), nullptr);
  EXPECT_EQ(c.at(-1), nullptr);
}

TYPED_TEST(ContainerTest, RemoveAllReleasesOnlyOwnedElements) {
  Probe::destroyed = 0;
  auto* a = new Probe(1);
  auto b = makeObject<Probe>(2);
  {
    TypeParam borrowed;
    (void)borrowed.add(a);
    (void)borrowed.add(b.get());
    // A container that does not own its elements just forgets them; a and b keep their single
    // references.
    borrowed.removeAll();
    EXPECT_TRUE(borrowed.isEmpty());
  }
  EXPECT_EQ(Probe::destroyed, 0);
  {
    TypeParam owning;
    owning.setOwnsElements(true);
    (void)owning.add(a);
    (void)owning.add(b.get());
    // Adding b did not retain it, so the container and the variable b count on the same reference.
    // Taking it out before removeAll() keeps that reference from being released twice.
    EXPECT_TRUE(owning.remove(b.get()));  // handed back, not released
    EXPECT_FALSE(owning.remove(b.get()));
    EXPECT_EQ(Probe::destroyed, 0);
    owning.removeAll();
    // This was a, the one element still inside.
    EXPECT_EQ(Probe::destroyed, 1);
  }
  EXPECT_EQ(b->getRetainCount(), 1);
  b.reset();
  EXPECT_EQ(Probe::destroyed, 2);
}

TYPED_TEST(ContainerTest, SavedAndLoadedThroughStorageKeepsOrderAndOwnership) {
  Probe::destroyed = 0;
  auto source = makeObject<TypeParam>();
  source->setOwnsElements(true);
  for (int k : {3, 1, 2}) (void)source->add(new Probe(k));
  auto list = makeObject<Attributes>();
  {
    // The scope ends the Storage before the attributes behind it are read.
    Storage storage(*list);
    ASSERT_TRUE(source->save(storage));
  }
  EXPECT_EQ(list->getInt64("count"), 3);

  auto loaded = makeObject<TypeParam>();
  {
    Storage storage(*list);
    ASSERT_TRUE(loaded->load(storage));
  }
  // The ownership flag travels with the saved data; the new container was not told to own
  // anything.
  EXPECT_TRUE(loaded->ownsElements());
  // Compares pointers: the attributes carry the objects themselves, so both containers hold the
  // same probes.
  EXPECT_EQ(elementsOf(*loaded), elementsOf(*source));
  // Loading takes the elements out of the queue. References left behind would keep the probes
  // alive after both containers are gone. A missing queue is as good as an empty one.
  EXPECT_FALSE(list->getQueue("items") && list->getQueue("items")->count() > 0);
  // Both containers own a reference now: each object dies exactly once.
  source.reset();
  EXPECT_EQ(Probe::destroyed, 0);
  loaded.reset();
  list.reset();
  EXPECT_EQ(Probe::destroyed, 3);
}

TYPED_TEST(ContainerTest, ScriptFindsByTextAndIteratesWhileHoldingTheContainer) {
  auto c = makeObject<TypeParam>();
  c->setOwnsElements(true);
  (void)c->add(new Probe(1, "left"));
  auto* right = new Probe(2, "right");
  (void)c->add(right);

  Variant result;
  // The argument is a text and not an object, so the element is found by the text it was created
  // with.
  Message byText("findEqual", Variant("right"));
  ASSERT_TRUE(c->invokeMethod(result, byText));
  EXPECT_EQ(unknownCast<Probe>(result.asObject()), right);
  Message empty("findEqual", Variant(""));
  ASSERT_TRUE(c->invokeMethod(result, empty));
  EXPECT_EQ(result.asObject(), nullptr);

  Message newIterator("newIterator");
  Variant iteratorValue;
  ASSERT_TRUE(c->invokeMethod(iteratorValue, newIterator));
  // The variant must own the iterator, since a script has no other way to release it.
  EXPECT_TRUE(iteratorValue.isOwned());
  c.reset();  // the script's iterator keeps the container alive
  auto* it = unknownCast<Iterator>(iteratorValue.asObject());
  ASSERT_NE(it, nullptr);
  int seen = 0;
  while (!it->done()) seen += it->next() ? 1 : 0;
  EXPECT_EQ(seen, 2);
  // Releases the iterator and with it the last hold on the container, which in turn releases its
  // two probes.
  iteratorValue.clear();
}

TEST(ObjectArray, GrowsByItsStepAndReportsWhenItCannot) {
  ObjectArray a;
  a.setOwnsElements(true);
  for (int i = 0; i < 10; ++i) (void)a.add(new Probe(i));
  // Ten elements exactly fill the first block of ten; the eleventh adds another step, 10 + 10 =
  // 20.
  EXPECT_EQ(a.getCapacity(), 10);
  (void)a.add(new Probe(10));
  EXPECT_EQ(a.getCapacity(), 20);

  // A step whose storage cannot be allocated: the add is refused and the
  // reference stays with the caller.
  ObjectArray huge(0x40000000);
  huge.setOwnsElements(true);
  auto p = makeObject<Probe>(1);
  EXPECT_FALSE(huge.add(p.get()));
  EXPECT_FALSE(huge.insertAt(0, p.get()));
  EXPECT_FALSE(huge.addSorted(p.get()));
  EXPECT_EQ(huge.count(), 0);
  // Had a refused call kept or released the reference, the reset below would no longer balance it.
  EXPECT_EQ(p->getRetainCount(), 1);
  p.reset();

  EXPECT_FALSE(a.add(nullptr));
}

TEST(ObjectArray, InsertAtChecksTheRangeAndCopiesCloneTheElements) {
  ObjectArray a;
  a.setOwnsElements(true);
  auto* first = new Probe(1);
  auto* last = new Probe(3);
  (void)a.add(first);
  (void)a.add(last);
  auto outside = makeObject<Probe>(9);
  // With two elements the valid positions are 0 to 2, where 2 appends. A refused element stays
  // with the caller.
  EXPECT_FALSE(a.insertAt(3, outside.get()));
  EXPECT_FALSE(a.insertAt(-1, outside.get()));
  outside.reset();
  auto* middle = new Probe(2);
  EXPECT_TRUE(a.insertAt(1, middle));
  EXPECT_EQ(elementsOf(a), (std::vector<Object*>{first, middle, last}));

  ObjectArray* copy = static_cast<ObjectArray*>(a.clone());
  EXPECT_EQ(copy->getGrowthStep(), ObjectArray::kCopyGrowthStep);
  EXPECT_TRUE(copy->ownsElements());
  ASSERT_EQ(copy->count(), 3);
  for (int i = 0; i < 3; ++i) {
    // An owning copy clones its elements, so both containers can release their own: different
    // pointers, equal values.
    EXPECT_NE(copy->at(i), a.at(i));
    EXPECT_TRUE(copy->at(i)->equals(*a.at(i)));
  }
  copy->release();
}

// A drained queue takes from the front; every other operation must see the
// same elements in the same order before and after the front slots are
// given back. Checked against a deque over a long mixed run.
TEST(ObjectArray, TakingFromTheFrontKeepsEveryOtherOperationRight) {
  ObjectArray a;
  // Keeps every probe alive until the end, even after it leaves the array. Addresses are thus
  // never reused, and comparing pointers is enough to tell elements apart.
  std::vector<std::unique_ptr<Probe>> pool;
  std::deque<Object*> model;
  uint32_t seed = 12345;
  // A generator with a fixed seed, so a failure comes back at the same step. Unsigned arithmetic
  // wraps without harm, and the shift drops the lowest bits, which repeat after short periods.
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (int step = 0; step < 3000; ++step) {
    const uint32_t op = next(10);
    // An empty model forces an append, so the branches below can rely on at least one element.
    if (op < 4 || model.empty()) {  // append (most often, so the array grows)
      pool.push_back(std::make_unique<Probe>(step));
      ASSERT_TRUE(a.add(pool.back().get()));
      model.push_back(pool.back().get());
    } else if (op < 7) {  // take the front, as unqueuing does
      EXPECT_EQ(a.removeAt(0), model.front());
      model.pop_front();
    } else if (op == 7) {  // insert somewhere
      pool.push_back(std::make_unique<Probe>(step));
      // One more than the size, so that inserting behind the last element is tried too.
      const uint32_t at = next(static_cast<uint32_t>(model.size()) + 1);
      ASSERT_TRUE(a.insertAt(static_cast<int32_t>(at), pool.back().get()));
      model.insert(model.begin() + at, pool.back().get());
    } else if (op == 8) {  // remove one from the middle
      // Without the extra one here, because the index must name an existing element.
      const uint32_t at = next(static_cast<uint32_t>(model.size()));
      EXPECT_EQ(a.indexOf(model[at]), static_cast<int32_t>(at));
      EXPECT_TRUE(a.remove(model[at]));
      model.erase(model.begin() + at);
    } else {  // drain a run from the front
      // Takes up to 19 elements in a row, so that many front slots fall free before anything else
      // happens.
      for (uint32_t k = next(20); k > 0 && !model.empty(); --k) {
        EXPECT_EQ(a.removeAt(0), model.front());
        model.pop_front();
      }
    }
    ASSERT_EQ(a.count(), static_cast<int32_t>(model.size())) << step;
    if (!model.empty()) {
      // A wrong front offset would show at the two ends first, so both are checked after each
      // step.
      EXPECT_EQ(a.at(0), model.front());
      EXPECT_EQ(a.at(a.count() - 1), model.back());
    }
    EXPECT_EQ(a.at(a.count()), nullptr);
  }
  EXPECT_EQ(elementsOf(a), std::vector<Object*>(model.begin(), model.end()));
  // Slots may still be free at the front at this point; the copy must start at the first live
  // element.
  ObjectArray* copy = static_cast<ObjectArray*>(a.clone());  // not owning: the same elements
  EXPECT_EQ(elementsOf(*copy), std::vector<Object*>(model.begin(), model.end()));
  copy->release();
  a.removeAll();
  EXPECT_TRUE(a.isEmpty());
}

// A copy that does not own its elements could never release clones of them.
TEST(ObjectArray, CopiesOfNonOwningContainersShareTheElements) {
  // Lives on the stack, so a container or copy that released it would try to delete memory that
  // was never allocated.
  Probe element(1);
  ObjectArray array;
  ObjectList list;
  Container* containers[] = {&array, &list};
  for (Container* c : containers) {
    ASSERT_TRUE(c->add(&element));
    Container* copy = static_cast<Container*>(c->clone());
    EXPECT_FALSE(copy->ownsElements());
    ASSERT_EQ(copy->count(), 1);
    EXPECT_EQ(copy->at(0), &element);
    copy->release();
  }
}

TEST(ObjectArrayIterator, StepsBothWaysAndComesBackIntoRange) {
  ObjectArray a;
  Probe p1(1), p2(2);
  (void)a.add(&p1);
  (void)a.add(&p2);
  ObjectArrayIterator it(a);
  EXPECT_EQ(it.next(), &p1);
  EXPECT_EQ(it.next(), &p2);
  EXPECT_TRUE(it.done());
  // The position was 2, one past the end. This call gives null and moves to 1, so the next two
  // return p2 and p1 and leave it before the start, which also counts as done.
  EXPECT_EQ(it.previous(), nullptr);  // past the end: null, one step back
  EXPECT_FALSE(it.done());
  EXPECT_EQ(it.previous(), &p2);
  EXPECT_EQ(it.previous(), &p1);
  EXPECT_TRUE(it.done());
  it.last();
  // last() stops on the last element and not behind it, so next() still has one to give.
  EXPECT_EQ(it.next(), &p2);
  it.first();
  EXPECT_EQ(it.nextObject(), static_cast<IObject*>(&p1));
}

TEST(ObjectList, RemovingTheNextElementMovesTheActiveIteratorOn) {
  ObjectList list;
  Probe a(1), b(2), c(3);
  (void)list.add(&a);
  (void)list.add(&b);
  (void)list.add(&c);
  Iterator* active = list.newIterator();
  // Made while another iterator is active, so it does not take that role.
  Iterator* second = list.newIterator();
  EXPECT_EQ(active->next(), &a);
  // The active iterator stands on b after giving a. The list has to move it to c before the node
  // goes, or next() would read a freed node.
  EXPECT_TRUE(list.remove(&b));  // the element next() would give
  EXPECT_EQ(active->next(), &c);
  EXPECT_TRUE(active->done());
  active->first();
  list.removeAll();
  EXPECT_TRUE(active->done());
  second->release();
  active->release();
  // The next iterator made becomes the active one.
  (void)list.add(&a);
  Iterator* next = list.newIterator();
  EXPECT_EQ(list.getActiveIterator(), static_cast<ObjectListIterator*>(next));
  next->release();
  // The list forgets its active iterator when that one dies; otherwise a later removal would
  // adjust a dead object.
  EXPECT_EQ(list.getActiveIterator(), nullptr);
}

TEST(EmptyIterator, IsDoneAtOnce) {
  EmptyIterator it;
  EXPECT_TRUE(it.done());
  EXPECT_EQ(it.next(), nullptr);
  EXPECT_EQ(it.previous(), nullptr);
  EXPECT_EQ(it.nextObject(), nullptr);
}

TEST(InterfaceList, FindsAnElementThroughAnotherInterfaceAndOwnsItsElements) {
  Probe::destroyed = 0;
  auto list = makeObject<InterfaceList>();
  auto* p = new Probe(1);
  // False hands the creator's reference to the list. True, used for q below, makes the list retain
  // its own, so q then has two.
  ASSERT_TRUE(list->append(static_cast<IObject*>(p), false));  // takes the reference
  auto* q = new Probe(2);
  ASSERT_TRUE(list->append(q->asObserver(), true));
  // The list stored p as IObject, and its ISubject address differs. The comparison must therefore
  // be by object identity and not by raw pointer.
  EXPECT_TRUE(list->contains(p->asSubject()));
  EXPECT_TRUE(list->contains(static_cast<INativeObject*>(q)));
  Probe other(3);
  EXPECT_FALSE(list->contains(other.asUnknown()));

  IIterator* it = list->newIterator();
  // Elements come back as the interface they were added with.
  EXPECT_EQ(it->nextObject(), static_cast<IObject*>(p));
  EXPECT_EQ(it->nextObject(), q->asObserver());
  EXPECT_TRUE(it->done());
  it->release();

  auto asContainer = queryReference<IContainer>(static_cast<IInterfaceList*>(list.get()));
  ASSERT_NE(asContainer, nullptr);
  asContainer.reset();

  // The copy brings p to 2 references and q to 3.
  InterfaceList copy(*list);                   // nodes of its own, elements retained again
  EXPECT_TRUE(list->remove(q->asObserver()));  // handed back: we release it
  q->release();
  list.reset();
  // p is down to the copy's reference; q has the copy's and the creator's.
  EXPECT_EQ(Probe::destroyed, 0);
  copy.removeAll();
  EXPECT_EQ(Probe::destroyed, 1);  // q still has the reference we kept
  q->release();
  EXPECT_EQ(Probe::destroyed, 2);
}

TEST(ObjectHashTable, CloneHasBucketsOfItsOwn) {
  auto table = makeObject<ObjectHashTable>();
  Probe p(1);
  // The bucket is chosen from the object's hash, so the same probe leads to the matching bucket in
  // the clone.
  ObjectList* bucket = table->getBucket(table->bucketOf(p));
  ASSERT_NE(bucket, nullptr);
  (void)bucket->add(&p);
  auto* copy = static_cast<ObjectHashTable*>(table->clone());
  ObjectList* copied = copy->getBucket(copy->bucketOf(p));
  EXPECT_NE(copied, bucket);
  // The lists are new but the elements are shared, as the buckets here do not own them.
  EXPECT_EQ(copied->at(0), &p);
  bucket->removeAll();
  EXPECT_EQ(copied->count(), 1);
  // Valid indexes end at kBucketCount - 1; one further gives null.
  EXPECT_EQ(table->getBucket(ObjectHashTable::kBucketCount), nullptr);
  copy->release();
}

TEST(ScopedValue, RestoresTheVariable) {
  int depth = 1;
  {
    // Sets 5 for the length of the block. Restoring is left to the destructor, so the old value
    // also returns on an early exit.
    ScopedValue<int> guard(depth, 5);
    EXPECT_EQ(depth, 5);
  }
  EXPECT_EQ(depth, 1);
}

}  // namespace
