/*
 * Checks the growable array and the doubly linked list by filling small instances, editing them
 * and comparing their contents as std::vector through the two itemsOf overloads. The array tests
 * centre on capacity: how the growth step shapes it, what setting, copying and moving do to it,
 * and what remains when a block is refused. The linked list tests check that both directions stay
 * intact across edits and that a copy has nodes of its own. Failure is reported through false, -1,
 * null or a default item, so a test reads the result first and then the contents that had to stay
 * as they were.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/containers/linkedlist.h"
#include "base/containers/vector.h"

namespace {

template <typename T>
std::vector<T> itemsOf(const Core::Vector<T>& v) {
  return std::vector<T>(v.begin(), v.end());
}

// Shows the forward order only; the prev links need a separate walk from the tail.
template <typename T>
std::vector<T> itemsOf(const Core::LinkedList<T>& list) {
  std::vector<T> out;
  for (const T& item : list) out.push_back(item);
  return out;
}

// Capacity changes only when an item no longer fits: ten items fill 10, and the eleventh takes it
// to 20.
TEST(VectorTest, GrowsInWholeStepsOfTheGrowthStep) {
  Core::Vector<int> v(10);
  for (int i = 0; i < 10; i++) ASSERT_TRUE(v.add(i));
  EXPECT_EQ(v.getCapacity(), 10);
  ASSERT_TRUE(v.add(10));
  EXPECT_EQ(v.getCapacity(), 20);
  EXPECT_EQ(v.count(), 11);

  Core::Vector<int*> defaults;
  EXPECT_EQ(defaults.getGrowthStep(), 5);
  // A step of zero could never make room, so it is raised to 1.
  Core::Vector<int> zeroStep(0);
  EXPECT_EQ(zeroStep.getGrowthStep(), 1);
}

TEST(VectorTest, LongListsGrowGeometrically) {
  // A long list is copied a logarithmic number of times, not once per step;
  // the step stays the least growth and the unit of the capacity.
  Core::Vector<int> v(10);
  std::vector<int> capacities;
  for (int i = 0; i < 100000; i++) {
    ASSERT_TRUE(v.add(i));
    if (capacities.empty() || capacities.back() != v.getCapacity()) capacities.push_back(v.getCapacity());
  }
  // Each growth adds the step or half the capacity, whichever is more, rounded up to a whole step:
  // 10 + 10 = 20, 20 + 10 = 30, then 30 + 15 = 45, which becomes 50.
  EXPECT_EQ(std::vector<int>(capacities.begin(), capacities.begin() + 4), (std::vector<int>{10, 20, 30, 50}));
  // Growing by half gets from 10 to 100000 in roughly 23 rounds, while adding 10 each time would
  // take about 10000.
  EXPECT_LT(capacities.size(), 30u);
  for (int capacity : capacities) EXPECT_EQ(capacity % 10, 0);
  // The last growth started below 100000 items and added at most half of that, plus the rounding
  // to a step.
  EXPECT_LE(v.getCapacity(), 100000 * 3 / 2 + 10);
  EXPECT_EQ(v[99999], 99999);

  Core::Vector<int> small(1);
  for (int i = 0; i < 4; i++) ASSERT_TRUE(small.add(i));
  EXPECT_EQ(small.getCapacity(), 4);  // 1, 2, 3, 4: the step while half is less
}

TEST(VectorTest, SetCapacityRoundsFreesAndTruncates) {
  struct Case {
    int step;
    int request;
    int capacity;
  };
  // Requests are rounded up to a multiple of the step: 7 with step 3 gives 9, and an exact
  // multiple such as 5 with step 5 stays.
  const Case cases[] = {{5, 1, 5}, {5, 5, 5}, {5, 6, 10}, {10, 11, 20}, {3, 7, 9}};
  for (const Case& c : cases) {
    Core::Vector<int> v(c.step);
    ASSERT_TRUE(v.setCapacity(c.request));
    EXPECT_EQ(v.getCapacity(), c.capacity) << c.step << "/" << c.request;
  }

  Core::Vector<std::string> v(5);
  for (int i = 0; i < 7; i++) EXPECT_TRUE(v.add(std::to_string(i)));
  // The request of 3 becomes 5, so of the seven items the last two are dropped and "4" is the new
  // end.
  ASSERT_TRUE(v.setCapacity(3));
  EXPECT_EQ(v.getCapacity(), 5);
  EXPECT_EQ(v.count(), 5);
  EXPECT_EQ(itemsOf(v).back(), "4");

  // A negative request empties the vector and frees its block, leaving a null item pointer.
  ASSERT_TRUE(v.setCapacity(-1));
  EXPECT_EQ(v.getCapacity(), 0);
  EXPECT_EQ(v.count(), 0);
  EXPECT_EQ(v.getItems(), nullptr);
}

TEST(VectorTest, OversizedCapacityFailsWithoutChangingAnything) {
  Core::Vector<double> v(5);
  EXPECT_TRUE(v.add(1.5));
  EXPECT_TRUE(v.add(2.5));
  // 2^30 doubles are 8 GiB: beyond the 32-bit byte limit of one block.
  EXPECT_FALSE(v.setCapacity(1 << 30));
  EXPECT_EQ(v.getCapacity(), 5);
  EXPECT_EQ(itemsOf(v), (std::vector<double>{1.5, 2.5}));

  // Rounding the largest int up to a multiple of 2^30 gives 2^31, which an int cannot hold, so the
  // request must be refused before the rounded value is used.
  Core::Vector<char> big(1 << 30);
  EXPECT_FALSE(big.setCapacity(std::numeric_limits<int>::max()));
  EXPECT_EQ(big.getCapacity(), 0);
}

TEST(VectorTest, InsertRemoveAndLookups) {
  Core::Vector<std::string> v;
  EXPECT_TRUE(v.insertAt(0, "b"));
  EXPECT_TRUE(v.insertAt(0, "a"));
  EXPECT_TRUE(v.insertAt(2, "d"));
  EXPECT_TRUE(v.insertAt(2, "c"));
  // An insert position may equal the count, which appends, but with four items 5 lies beyond the
  // end.
  EXPECT_FALSE(v.insertAt(5, "x"));
  EXPECT_FALSE(v.insertAt(-1, "x"));
  EXPECT_EQ(itemsOf(v), (std::vector<std::string>{"a", "b", "c", "d"}));

  EXPECT_EQ(v.index("c"), 2);
  EXPECT_EQ(v.index("zz"), -1);
  EXPECT_TRUE(v.remove("b"));
  EXPECT_FALSE(v.remove("b"));
  EXPECT_EQ(itemsOf(v), (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_FALSE(v.removeAt(3));
  EXPECT_TRUE(v.removeLast());
  EXPECT_EQ(v.last(), "c");

  // Reading outside the items yields a default value, an empty string here and null for pointers,
  // so a caller cannot tell it from a stored default.
  EXPECT_EQ(v.at(7), "");
  Core::Vector<int*> pointers;
  EXPECT_EQ(pointers.at(0), nullptr);
  EXPECT_EQ(pointers.first(), nullptr);
}

// The argument refers to an item inside the vector itself. At capacity 2 the third add replaces
// the block, so the value must be taken before the old items go.
TEST(VectorTest, AddingOwnItemWhileGrowingKeepsItsValue) {
  Core::Vector<std::string> v(2);
  EXPECT_TRUE(v.add("first item long enough to live on the heap"));
  EXPECT_TRUE(v.add("second"));
  ASSERT_EQ(v.getCapacity(), 2);
  ASSERT_TRUE(v.add(v[0]));
  // There is room for four now, so nothing is reallocated, but the shift to the right moves the
  // items under the reference.
  ASSERT_TRUE(v.insertAt(0, v[2]));
  EXPECT_EQ(v[0], "first item long enough to live on the heap");
  EXPECT_EQ(v[3], "first item long enough to live on the heap");
}

TEST(VectorTest, CopiesKeepStepCapacityAndItems) {
  Core::Vector<std::string> v(4);
  for (int i = 0; i < 6; i++) EXPECT_TRUE(v.add(std::string(20, static_cast<char>('a' + i))));
  Core::Vector<std::string> copy(v);
  EXPECT_EQ(copy.getGrowthStep(), 4);
  // Six items at step 4 need capacity 8, and the copy takes over that capacity and not just the
  // count.
  EXPECT_EQ(copy.getCapacity(), 8);
  EXPECT_EQ(itemsOf(copy), itemsOf(v));

  Core::Vector<std::string> assigned(7);
  EXPECT_TRUE(assigned.add("old"));
  // Assignment replaces the target's own step of 7 as well as its items.
  assigned = v;
  EXPECT_EQ(assigned.getGrowthStep(), 4);
  EXPECT_EQ(itemsOf(assigned), itemsOf(v));

  Core::Vector<std::string> moved(std::move(copy));
  EXPECT_EQ(moved.count(), 6);
  // The source ends with no items and no capacity, because its block went to the new vector.
  EXPECT_EQ(copy.count(), 0);
  EXPECT_EQ(copy.getCapacity(), 0);
}

TEST(LinkedListTest, AppendPrependAndRemoveEnds) {
  Core::LinkedList<int> list;
  EXPECT_TRUE(list.isEmpty());
  EXPECT_FALSE(list.removeLast());
  EXPECT_TRUE(list.append(2));
  EXPECT_TRUE(list.append(3));
  EXPECT_TRUE(list.prepend(1));
  EXPECT_EQ(itemsOf(list), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.getFirst(), 1);
  EXPECT_EQ(list.getLast(), 3);

  EXPECT_TRUE(list.removeLast());
  EXPECT_TRUE(list.removeFirst());
  EXPECT_EQ(itemsOf(list), (std::vector<int>{2}));
  // A single node is head and tail at once, so removing it has to clear both ends.
  EXPECT_EQ(list.getHead(), list.getTail());
  EXPECT_TRUE(list.removeLast());
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.getHead(), nullptr);
  EXPECT_EQ(list.getTail(), nullptr);
}

TEST(LinkedListTest, NodesStayLinkedAcrossMiddleEdits) {
  Core::LinkedList<std::string> list;
  for (const char* s : {"a", "b", "c", "d"}) EXPECT_TRUE(list.append(s));
  auto* c = list.findNode("c");
  ASSERT_NE(c, nullptr);
  // The new node goes between b and c; removing b then makes a and b2 neighbours, which relinks
  // both directions twice around the same spot.
  ASSERT_NE(list.insertBefore(c, "b2"), nullptr);
  EXPECT_TRUE(list.remove("b"));
  EXPECT_FALSE(list.remove("zz"));
  EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"a", "b2", "c", "d"}));

  // Walk backwards to prove the prev links were kept.
  std::vector<std::string> backwards;
  for (auto* n = list.getTail(); n; n = n->prev) backwards.push_back(n->item);
  EXPECT_EQ(backwards, (std::vector<std::string>{"d", "c", "b2", "a"}));

  EXPECT_EQ(list.at(1), "b2");
  EXPECT_EQ(list.at(4), "");
  EXPECT_EQ(list.at(-1), "");
  EXPECT_EQ(list.index("d"), 3);
}

TEST(LinkedListTest, CopyIsDeepAndMoveTakesNodes) {
  Core::LinkedList<std::string> list;
  EXPECT_TRUE(list.append("x"));
  EXPECT_TRUE(list.append("y"));
  Core::LinkedList<std::string> copy(list);
  // Edits a node of the copy directly; a shared node would change the source too.
  copy.getHead()->item = "changed";
  EXPECT_EQ(list.getFirst(), "x");
  EXPECT_EQ(itemsOf(copy), (std::vector<std::string>{"changed", "y"}));

  Core::LinkedList<std::string> moved(std::move(list));
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(moved.count(), 2);
  moved = copy;
  EXPECT_EQ(itemsOf(moved), itemsOf(copy));
}

}  // namespace

namespace {

// An item passed as an rvalue may be moved from only after room has been made. Otherwise a failed
// add would destroy the caller's object along with the attempt.
TEST(VectorTest, FailedGrowthLeavesAMovedInItemWithTheCaller) {
  // A step of 600 million 8-byte items is beyond one 32-bit block: growth fails.
  Core::Vector<std::unique_ptr<int>> v(600000000);
  auto p = std::make_unique<int>(5);
  EXPECT_FALSE(v.add(std::move(p)));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(*p, 5);
  // The pointer can be passed again because the failed add left it filled.
  EXPECT_FALSE(v.insertAt(0, std::move(p)));
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(v.count(), 0);

  Core::Vector<std::unique_ptr<int>> ok(1);
  EXPECT_TRUE(ok.add(std::move(p)));
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(*ok[0], 5);
}

}  // namespace
