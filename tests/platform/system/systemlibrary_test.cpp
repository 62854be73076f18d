/*
 * Checks the global services of the system library: random ids, hashing, shared atoms, the table
 * of named objects, error contexts and debug output. The tables and handlers belong to the whole
 * process, so a test undoes what it registers or installs, and the reference counts show who holds
 * an object.
 */
#include "platform/system/systemlibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

TEST(SystemLibrary, CreateUidIsRandomAndMarked) {
  std::set<std::vector<uint8_t>> seen;
  for (int i = 0; i < 64; ++i) {
    UID u;
    ASSERT_EQ(CreateUID(u), kResultOk);
    EXPECT_FALSE(u.isNull());
    // The top four bits are the version, 4 for a random UUID, and the top two bits of data4 are
    // binary 10, the standard variant.
    EXPECT_EQ(u.data3 >> 12, 4);
    EXPECT_EQ(u.data4[0] >> 6, 2);
    // The raw 16 bytes are copied into a vector because a set needs values it can order.
    std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(&u), reinterpret_cast<uint8_t*>(&u) + 16);
    seen.insert(bytes);
  }
  EXPECT_EQ(seen.size(), 64u);
}

TEST(SystemLibrary, HashMatchesKnownValues) {
  EXPECT_EQ(Hash("", 0, 0), 0u);
  // These are the published results of the 32-bit MurmurHash3, so another algorithm or byte order
  // would show here. The second argument is the length in bytes and the third the seed.
  EXPECT_EQ(Hash("", 0, 1), 0x514E28B7u);
  EXPECT_EQ(Hash("hello", 5, 0), 0x248BFA47u);
  EXPECT_EQ(Hash("The quick brown fox jumps over the lazy dog", 43, 0x9747b28c), 0x2FA826CDu);
  EXPECT_NE(Hash("hello", 5, 0), Hash("hello", 5, 1));
}

TEST(SystemLibrary, AtomsAreSharedSubjects) {
  IUnknown* a = GetAtomTable()->createAtom("Orvo.Settings");
  IUnknown* b = GetAtomTable()->createAtom("Orvo.Settings");
  IUnknown* c = GetAtomTable()->createAtom("Orvo.Application");
  ASSERT_NE(a, nullptr);
  // Both calls give the same object, and each gives a reference of its own, so a and b are both
  // released below.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  ISubject* s = queryInterfaceOf<ISubject>(a);
  EXPECT_NE(s, nullptr);
  if (s) s->release();
  a->release();
  b->release();
  c->release();
}

TEST(SystemLibrary, ObjectTablePublishesByName) {
  struct Counted final : IUnknown {
    int32_t count = 1;
    tresult queryInterface(const UID&, void** out) override { return noInterface(out); }
    int32_t retain() override { return ++count; }
    // The objects live on the stack, so release only counts.
    int32_t release() override { return --count; }
  } first, second;
  IObjectTable* table = GetObjectTable();
  EXPECT_EQ(table->registerObject("hostapp", &first), kResultOk);
  EXPECT_EQ(first.count, 2);
  // The lookup lends the pointer without adding a reference: the count is back at 1 once the table
  // lets go.
  EXPECT_EQ(table->getObjectByName("hostapp"), &first);
  // A name that is taken is not refused: the new object replaces the old one, which the table then
  // releases.
  table->registerObject("hostapp", &second);
  EXPECT_EQ(first.count, 1);
  EXPECT_EQ(table->getObjectByName("hostapp"), &second);
  EXPECT_EQ(table->unregisterObject("hostapp"), kResultOk);
  EXPECT_EQ(second.count, 1);
  EXPECT_EQ(table->getObjectByName("hostapp"), nullptr);
  EXPECT_EQ(table->unregisterObject("hostapp"), kResultFalse);
  EXPECT_EQ(table->registerObject(nullptr, &first), kInvalidArgument);
}

TEST(SystemLibrary, ErrorContextsNestAndCloseByTheirIds) {
  IErrorHandler* errors = GetErrorHandler();
  // With no context open there is nothing to collect the error.
  EXPECT_EQ(errors->reportError("lost"), kResultFalse);
  int32_t outer = errors->beginContext();
  errors->reportError("outer");
  int32_t inner = errors->beginContext();
  EXPECT_NE(inner, outer);
  // Errors go to the newest open context, so outer keeps its single entry.
  errors->reportError("inner 1");
  errors->reportError("inner 2");
  // Closing the outer context first leaves the inner one collecting.
  std::vector<std::string> texts;
  EXPECT_EQ(errors->endContext(outer, &texts), 1);
  EXPECT_EQ(texts, (std::vector<std::string>{"outer"}));
  errors->reportError("inner 3");
  // Gives the number of errors collected and replaces what the vector held before, so "outer" is
  // gone from it.
  EXPECT_EQ(errors->endContext(inner, &texts), 3);
  EXPECT_EQ(texts, (std::vector<std::string>{"inner 1", "inner 2", "inner 3"}));
  // A context is closed once; its id never comes back.
  EXPECT_EQ(errors->endContext(inner, &texts), -1);
  // An id that is no longer open leaves the vector as it was.
  EXPECT_EQ(texts.size(), 3u);
  int32_t later = errors->beginContext();
  EXPECT_GT(later, inner);
  EXPECT_EQ(errors->endContext(later), 0);
}

TEST(SystemLibrary, DebugOutputGoesToTheInstalledHandler) {
  struct Seen {
    std::vector<std::string> lines;
    const void* module = nullptr;
  } seen;
  // The lambda captures nothing so that it can serve as a plain function; its state comes in
  // through the context pointer.
  SetDebugOutputHandler(
      [](int kind, const void* module, const char* text, void* context) {
        auto* s = static_cast<Seen*>(context);
        s->lines.push_back(std::to_string(kind) + ":" + text);
        if (kind == 1) s->module = module;
      },
      &seen);
  // Only the address matters, as a mark to recognise the module by.
  static const char module = 0;
  DebugPrintCString("line\n");
  DebugReportWarning(&module, "careful");
  DebugPrintCString(nullptr);
  // Removed before seen leaves scope, or later output would write through a dangling pointer.
  SetDebugOutputHandler(nullptr, nullptr);
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"0:line\n", "1:careful"}));
  EXPECT_EQ(seen.module, &module);
}
