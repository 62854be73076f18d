// Tests of the simulator's attribute trees, pools and builder.

#include "simulator/core/attributes/attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributeallocator.h"
#include "simulator/core/attributes/attributequeue.h"
#include "simulator/core/attributes/attributesbuilder.h"
#include "simulator/core/attributes/pooledattributes.h"

using namespace Core::Portable;

namespace {

// Records events as text so that emit order and arguments can be compared.
class EventLog : public Core::AttributeHandler {
 public:
  std::string log;
  bool beginObject(const char* n, int) override { return add("{", n); }
  bool endObject(const char* n, int) override { return add("}", n); }
  bool beginArray(const char* n, int) override { return add("[", n); }
  bool endArray(const char* n, int) override { return add("]", n); }
  bool stringValue(const char* n, const char* t, int) override {
    // A null text is logged bare while real text gets quotes, so a null pointer and the text
    // "null" give different logs.
    return add("s", n, t ? std::string("'") + t + "'" : std::string("null"));
  }
  bool boolValue(const char* n, bool v, int) override { return add("b", n, v ? "1" : "0"); }
  bool doubleValue(const char* n, double v, int) override { return add("d", n, std::to_string(v)); }
  bool intValue(const char* n, int64_t v, int) override { return add("i", n, std::to_string(v)); }
  bool nullValue(const char* n, int) override { return add("z", n); }

 private:
  // Builds one entry from kind, name, optional =value and a closing space, so intValue("i", -3)
  // becomes "ii=-3 ". A null name shows as ~ to stay apart from an empty one. The result is true
  // for every event, so the log refuses none.
  bool add(const char* what, const char* name, const std::string& value = {}) {
    log += what;
    log += name ? name : "~";
    if (!value.empty()) log += "=" + value;
    log += " ";
    return true;
  }
};

}  // namespace

// One value is reused throughout, so each setter must also replace what the previous one left.
// Fractions are cut towards zero, -2.7 giving -2 and not -3.
TEST(PortableAttributeValue, KindsAndConversions) {
  AttributeValue v;
  EXPECT_EQ(v.getKind(), AttributeValue::kNull);
  v.setDouble(-2.7);
  EXPECT_EQ(v.getInt64(), -2);
  EXPECT_DOUBLE_EQ(v.getDouble(), -2.7);
  v.setDouble(1e300);  // saturates instead of an undefined cast
  EXPECT_EQ(v.getInt64(), INT64_MAX);
  v.setInt64(7);
  EXPECT_DOUBLE_EQ(v.getDouble(), 7.0);
  EXPECT_EQ(v.getString(), nullptr);
  EXPECT_TRUE(v.setString("text"));
  EXPECT_EQ(v.getInt64(), 0);
  EXPECT_DOUBLE_EQ(v.getDouble(), 0.0);
  EXPECT_STREQ(v.getString(), "text");
  EXPECT_EQ(v.getAttributes(), nullptr);
  EXPECT_EQ(v.getQueue(), nullptr);
}

// Empty and null text both read back as a null pointer, yet the kind stays kString. Only the kind
// tells an empty string from a value that was never set.
TEST(PortableAttributeValue, StringStorage) {
  AttributeValue v;
  EXPECT_TRUE(v.setString(""));
  EXPECT_EQ(v.getKind(), AttributeValue::kString);
  EXPECT_EQ(v.getString(), nullptr);
  EXPECT_TRUE(v.setString(nullptr));
  EXPECT_EQ(v.getKind(), AttributeValue::kString);
  EXPECT_EQ(v.getString(), nullptr);

  // The two lengths straddle the limit for pooled text: 31 characters plus the terminator need 32
  // bytes and go to the small string pool, while 32 characters need 33 and do not.
  const std::string s31(31, 'x'), s32(32, 'y');
  EXPECT_TRUE(v.setString(s31.c_str()));
  EXPECT_TRUE(v.getType() & AttributeValue::kPooledText);
  EXPECT_TRUE(PooledAttributes::smallStringPool().owns(v.getString()));
  EXPECT_EQ(s31, v.getString());
  EXPECT_TRUE(v.setString(s32.c_str()));
  EXPECT_FALSE(v.getType() & AttributeValue::kPooledText);
  EXPECT_FALSE(PooledAttributes::smallStringPool().owns(v.getString()));
  EXPECT_EQ(s32, v.getString());

  static const char constant[] = "constant";
  // With true the value keeps the caller's pointer, hence the address comparison below. The text
  // must outlive the value, which the static array does.
  EXPECT_TRUE(v.setString(constant, true));
  EXPECT_EQ(v.getString(), constant);
  EXPECT_EQ(v.getType(), AttributeValue::kString | AttributeValue::kCallerText);
  v.clear();  // frees nothing of the caller's
  EXPECT_EQ(v.getType(), AttributeValue::kNull);
  EXPECT_STREQ(constant, "constant");
}

// Copied names keep at most 31 characters, while kConstantName stores the pointer itself and so
// keeps the full length. Either way a null name reads as "".
TEST(PortableAttribute, Names) {
  const std::string long40(40, 'n');
  Attribute cut(long40.c_str(), 0);
  EXPECT_EQ(std::string(cut.getName()), long40.substr(0, 31));
  Attribute none(nullptr, 0);
  EXPECT_STREQ(none.getName(), "");
  static const char fixed[] = "a-constant-name-that-is-longer-than-31";
  Attribute byRef(fixed, Attribute::kConstantName);
  EXPECT_EQ(byRef.getName(), fixed);
  Attribute byRefNull(nullptr, Attribute::kConstantName);
  EXPECT_STREQ(byRefNull.getName(), "");

  Attributes list;
  // Adding cuts the name but lookup does not cut its argument, so the full 40 characters find
  // nothing and the first 31 do.
  list.getOrAdd(long40.c_str())->setInt64(1);
  EXPECT_EQ(list.lookup(long40.c_str()), nullptr);
  EXPECT_NE(list.lookup(long40.substr(0, 31).c_str()), nullptr);
}

TEST(PortableAttributes, LookupAndAccess) {
  Attributes list;
  EXPECT_EQ(list.lookup("a"), nullptr);
  EXPECT_EQ(list.getString("a"), nullptr);
  EXPECT_EQ(list.getInt64("a"), 0);
  EXPECT_EQ(list.at(0), nullptr);
  EXPECT_EQ(list.at(-1), nullptr);

  list.getOrAdd("a")->setInt64(5);
  EXPECT_EQ(list.getOrAdd("a"), list.at(0));  // found, not added again
  EXPECT_TRUE(list.getOrAdd("s")->setString("v"));
  list.getOrAdd(nullptr)->setDouble(2.5);  // the empty name
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.getInt64("a"), 5);
  EXPECT_STREQ(list.getString("s"), "v");
  EXPECT_EQ(list.getString("a"), nullptr);  // not a string
  EXPECT_EQ(list.lookup(""), list.at(2));
  EXPECT_EQ(list.lookup(nullptr), list.at(2));

  list.removeAll();
  EXPECT_EQ(list.count(), 0);
  list.getOrAdd("again")->setInt64(1);
  EXPECT_EQ(list.count(), 1);
}

TEST(PortableAttributes, EmitWalksTheTreeInOrder) {
  Attributes root;
  root.getOrAdd("n");  // null
  root.getOrAdd("i")->setInt64(-3);
  root.getOrAdd("d")->setDouble(0.5);
  EXPECT_TRUE(root.getOrAdd("e")->setString(""));
  static const char caller[] = "c";
  EXPECT_TRUE(root.getOrAdd("c")->setString(caller, true));
  AttributeQueue* q = root.getOrAdd("q")->setQueue();
  AttributeValue* item = PooledAttributes::newValue();
  item->setInt64(1);
  ASSERT_TRUE(q->append(item));
  item = PooledAttributes::newValue();
  item->setAttributes()->getOrAdd("x")->setInt64(2);
  ASSERT_TRUE(q->append(item));
  EXPECT_TRUE(root.getOrAdd("o")->setAttributes()->getOrAdd("y")->setString("z"));

  EventLog log;
  EXPECT_TRUE(root.emit(log, nullptr, 0));
  // Each entry is a kind letter and then the name: zn is the null attribute n, and the root and
  // the queue's items show ~ because they have no name. The empty string e arrives as a null text,
  // just as getString returns it.
  EXPECT_EQ(log.log, "{~ zn ii=-3 dd=0.500000 se=null sc='c' [q i~=1 {~ ix=2 }~ ]q {o sy='z' }o }~ ");
}

TEST(PortableAttributesBuilder, BuildsFromEvents) {
  Attributes target;
  AttributesBuilder b(target);
  EXPECT_TRUE(b.intValue("ignored", 1, 0));  // outside every container
  ASSERT_TRUE(b.beginObject(nullptr, 0));
  // Both calls add an attribute, since the builder does not replace an existing name: lookup later
  // finds the first, at(0), and the 2 sits in at(1).
  b.intValue("a", 1, 0);
  b.intValue("a", 2, 0);
  b.nullValue("gone", 0);
  b.boolValue("t", true, 0);
  b.doubleValue("d", 1.5, 0);
  b.stringValue("s", "text", 0);
  static const char constant[] = "kept";
  b.stringValue("k", constant, Core::AttributeHandler::kConstantText);
  b.beginArray("arr", 0);
  b.stringValue(nullptr, constant, Core::AttributeHandler::kConstantText);  // copied in arrays
  b.beginObject(nullptr, 0);
  b.intValue("x", 9, 0);
  b.endObject(nullptr, 0);
  b.beginArray(nullptr, 0);
  b.endArray(nullptr, 0);
  b.endArray("arr", 0);
  b.endObject(nullptr, 0);
  EXPECT_TRUE(b.intValue("after", 1, 0));  // ignored again

  // The seven are a twice, t, d, s, k and arr. The null "gone" adds nothing, and neither do the
  // events before and after the object.
  ASSERT_EQ(target.count(), 7);
  EXPECT_EQ(target.lookup("a"), target.at(0));
  EXPECT_EQ(target.at(1)->getInt64(), 2);
  EXPECT_EQ(target.lookup("gone"), nullptr);
  EXPECT_EQ(target.lookup("t")->getKind(), AttributeValue::kInt);
  EXPECT_EQ(target.getInt64("t"), 1);
  EXPECT_EQ(target.getString("k"), constant);
  AttributeQueue* q = target.lookup("arr")->getQueue();
  ASSERT_NE(q, nullptr);
  ASSERT_EQ(q->count(), 3);
  EXPECT_NE(q->at(0)->getString(), constant);
  EXPECT_STREQ(q->at(0)->getString(), "kept");
  EXPECT_EQ(q->at(1)->getAttributes()->getInt64("x"), 9);
  EXPECT_EQ(q->at(2)->getQueue()->count(), 0);
}

// An array with no object round it has no name to be stored under, so it becomes a single
// attribute named "" whose queue holds both numbers.
TEST(PortableAttributesBuilder, TopLevelArrayBecomesOneAttribute) {
  Attributes target;
  AttributesBuilder b(target);
  b.beginArray(nullptr, 0);
  b.intValue(nullptr, 1, 0);
  b.intValue(nullptr, 2, 0);
  b.endArray(nullptr, 0);
  ASSERT_EQ(target.count(), 1);
  EXPECT_STREQ(target.at(0)->getName(), "");
  ASSERT_NE(target.at(0)->getQueue(), nullptr);
  EXPECT_EQ(target.at(0)->getQueue()->count(), 2);
}

TEST(PortablePools, ExhaustedPoolFallsBackToTheHeap) {
  AttributePool& pool = PooledAttributes::attributePool();
  std::vector<Attribute*> made;
  Attributes list;
  // Take the whole pool and some more through a list; all must work and
  // free correctly (the sanitizers check the frees).
  for (int i = 0; i < PooledAttributes::kAttributeItems + 50; ++i) {
    Attribute* a = list.getAllocator()->createAttribute("x", 0);
    ASSERT_NE(a, nullptr);
    made.push_back(a);
  }
  int pooled = 0;
  for (Attribute* a : made) pooled += pool.owns(a) ? 1 : 0;
  // This is an upper bound and not an exact count, because attributes alive elsewhere may already
  // hold slots. The last one made must come from the heap, as the loop asks for 50 more than the
  // pool's size.
  EXPECT_LE(pooled, PooledAttributes::kAttributeItems);
  EXPECT_FALSE(pool.owns(made.back()));
  for (Attribute* a : made) ASSERT_TRUE(list.append(a));
  list.removeAll();
  // The pool is whole again.
  Attribute* again = list.getAllocator()->createAttribute("y", 0);
  EXPECT_TRUE(pool.owns(again));
  list.getAllocator()->releaseAttribute(again);
}

TEST(PortablePools, SafeFromManyThreads) {
  // Threads take and give back pooled elements at once; a broken free list
  // hands one item to two owners, which the check below (or ASan) catches.
  std::vector<std::thread> threads;
  std::atomic<int> clashes{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &clashes] {
      for (int round = 0; round < 200; ++round) {
        std::vector<AttributeValue*> held;
        // Four threads holding 100 values each need at most 400 of the value pool's 1000, so the
        // test normally stays in the pool and exercises its free list.
        for (int i = 0; i < 100; ++i) {
          AttributeValue* v = PooledAttributes::newValue();
          // Every value gets its own number: thread 2, round 5, index 7 gives 2005007. The parts
          // cannot overlap, since i stays below 1000 and round * 1000 + i peaks at 199099, below
          // one million.
          v->setInt64(t * 1000000 + round * 1000 + i);
          held.push_back(v);
        }
        // Checking waits until all 100 are written, because an item handed out twice shows only
        // once the second owner has overwritten the first one's number.
        for (int i = 0; i < 100; ++i)
          if (held[i]->getInt64() != t * 1000000 + round * 1000 + i) ++clashes;
        for (AttributeValue* v : held) delete v;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(clashes.load(), 0);
}

TEST(PortablePools, PoolSizesAndAlignment) {
  struct Row {
    AttributePool& pool;
    const char* name;
    int count;
  } rows[] = {
      {PooledAttributes::attributePool(), "Attribute2", 10000},
      {PooledAttributes::valuePool(), "AttributeValue2", 1000},
      {PooledAttributes::listPool(), "Attributes2", 4000},
      {PooledAttributes::queuePool(), "AttributeQueue2", 1000},
      {PooledAttributes::smallStringPool(), "SmallStringPool", 1000},
  };
  for (const Row& row : rows) {
    EXPECT_STREQ(row.pool.getName(), row.name);
    EXPECT_EQ(row.pool.getItemCount(), row.count);
    void* item = row.pool.allocate();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(item) % 16, 0u) << row.name;
    row.pool.release(item);
  }
  int local = 0;
  // A foreign pointer must not enter the free list, or a later allocate could hand out this stack
  // variable.
  PooledAttributes::valuePool().release(&local);  // not the pool's: ignored
}
