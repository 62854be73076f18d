/*
 * Checks the reference counting and interface lookup that UnknownImplementation supplies to a
 * class implementing one interface. A small probe object sets a flag in its destructor, so the
 * tests can tell exactly which release destroys it. Counts are read from the return values of
 * retain and release, which give the new count.
 */
#include "platform/text/unknownimplementation.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class IProbe : public IUnknown {
 public:
  static constexpr UID iid{0x5A0C31E2, 0x7B44, 0x4D19, 0x9E, 0x21, 0x4C, 0x0B, 0x73, 0x88, 0xA6, 0x15};
  virtual int32_t value() const = 0;

 protected:
  ~IProbe() = default;
};

// Differs from the probe's id in the last byte only, so a lookup that compares less than the whole
// id would wrongly match.
constexpr UID kOtherIid{0x5A0C31E2, 0x7B44, 0x4D19, 0x9E, 0x21, 0x4C, 0x0B, 0x73, 0x88, 0xA6, 0x16};

class Probe final : public UnknownImplementation<IProbe> {
 public:
  explicit Probe(bool& destroyed) : destroyed_(destroyed) {}
  int32_t value() const override { return 7; }

 private:
  // Being private, it cannot be reached by a delete from outside; the object ends through
  // release().
  ~Probe() override { destroyed_ = true; }
  bool& destroyed_;
};

TEST(UnknownImplementationTest, AnswersItsInterfaceAndIdentityRetainingEach) {
  bool destroyed = false;
  IProbe* probe = new Probe(destroyed);
  for (const UID& iid : {IProbe::iid, IUnknown::iid}) {
    void* out = nullptr;
    ASSERT_EQ(probe->queryInterface(iid, &out), kResultOk);
    EXPECT_EQ(out, static_cast<void*>(probe));
    EXPECT_EQ(static_cast<IProbe*>(out)->value(), 7);
    // An answer of 1 shows that the query added a reference and that the creator's own is still
    // there.
    EXPECT_EQ(probe->release(), 1);  // the query's reference
  }
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(probe->release(), 0);
  EXPECT_TRUE(destroyed);
}

TEST(UnknownImplementationTest, RefusesOtherInterfacesWithNullAndNoReference) {
  bool destroyed = false;
  IProbe* probe = new Probe(destroyed);
  void* out = probe;  // must be overwritten
  EXPECT_EQ(probe->queryInterface(kOtherIid, &out), kNoInterface);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(probe->retain(), 2);  // the refusal took no reference
  EXPECT_EQ(probe->release(), 1);
  EXPECT_EQ(probe->release(), 0);
  EXPECT_TRUE(destroyed);
}

// Counting from several threads at once loses no step: the object lives
// through all of them and dies exactly at the creator's last release.
TEST(UnknownImplementationTest, CountsAcrossThreads) {
  bool destroyed = false;
  IProbe* probe = new Probe(destroyed);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([probe] {
      // Each thread pairs its calls, so the net change is zero and the creator's reference keeps
      // the count at 1 or more throughout.
      for (int i = 0; i < 20000; ++i) {
        probe->retain();
        probe->release();
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(probe->retain(), 2);
  EXPECT_EQ(probe->release(), 1);
  EXPECT_EQ(probe->release(), 0);
  EXPECT_TRUE(destroyed);
}

}  // namespace
