#include "core/object/singleton.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/object/object.h"

namespace {

/// A holder that takes the singleton the first time and refuses it after.
struct TakesOnce {
  static inline ObjectReference<IUnknown> held;
  template <class T>
  static bool hold(T* made) {
    if (held) return false;
    held = adoptReference(made->asUnknown());
    return true;
  }
};

/// A holder that never takes it.
struct Refuses {
  template <class T>
  static bool hold(T*) {
    return false;
  }
};

class Kept : public Object, public Singleton<Kept, TakesOnce> {};

class Refused : public Object, public Singleton<Refused, Refuses> {
 public:
  // Written just before the refusal's own line: the refused object is
  // released, not left behind.
  ~Refused() override { std::fputs("released; ", stderr); }
};

}  // namespace

TEST(Singleton, TheHolderKeepsTheInstanceUntilItLetsGo) {
  Kept* first = Kept::instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Kept::instance(), first);
  EXPECT_EQ(Kept::peekInstance(), first);
  TakesOnce::held = nullptr;  // the holder lets go: the object goes, and with it the instance
  EXPECT_EQ(Kept::peekInstance(), nullptr);
}

TEST(SingletonDeathTest, ARefusedInstanceIsReleasedAndEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH((void)Refused::instance(), "released; The singleton .* could not be held");
  EXPECT_EQ(Refused::peekInstance(), nullptr);
}
