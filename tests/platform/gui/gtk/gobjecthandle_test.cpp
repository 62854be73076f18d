// The owning handle of a GObject holds exactly one reference: adopting
// takes the caller's, sharing takes one of its own, moving hands it over,
// reset() and destruction let it go, detach() gives it back unreleased.
// A plain GObject stands in for any widget or model; no display is needed.

#include "platform/gui/gtk/gobjecthandle.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

/// A new plain GObject, watched: *gone turns null once it is finalized.
GObject* watched(GObject** gone) {
  GObject* object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  *gone = object;
  g_object_add_weak_pointer(object, reinterpret_cast<gpointer*>(gone));
  return object;
}

guint countOf(GObject* object) { return object->ref_count; }

TEST(GObjectHandle, AdoptTakesTheCallersReferenceAndDestructionLetsItGo) {
  GObject* alive = nullptr;
  {
    auto handle = GObjectHandle<GObject>::adopt(watched(&alive));
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle.get(), alive);
    EXPECT_EQ(countOf(alive), 1u);
  }
  EXPECT_EQ(alive, nullptr);
}

TEST(GObjectHandle, ShareTakesAReferenceOfItsOwnAndLeavesTheOwnersAlone) {
  GObject* alive = nullptr;
  GObject* object = watched(&alive);
  {
    auto handle = GObjectHandle<GObject>::share(object);
    EXPECT_EQ(countOf(object), 2u);
  }
  ASSERT_NE(alive, nullptr);
  EXPECT_EQ(countOf(object), 1u);
  g_object_unref(object);
  EXPECT_EQ(alive, nullptr);
}

TEST(GObjectHandle, MovingHandsTheReferenceOverAndAssignmentLetsTheOldOneGo) {
  GObject* first = nullptr;
  GObject* second = nullptr;
  auto a = GObjectHandle<GObject>::adopt(watched(&first));
  GObjectHandle<GObject> b(std::move(a));
  EXPECT_FALSE(a);
  EXPECT_EQ(b.get(), first);
  EXPECT_EQ(countOf(first), 1u);

  b = GObjectHandle<GObject>::adopt(watched(&second));
  EXPECT_EQ(first, nullptr);  // the old object had no other holder
  EXPECT_EQ(b.get(), second);
  EXPECT_EQ(countOf(second), 1u);

  GObjectHandle<GObject>& self = b;
  b = std::move(self);  // onto itself: kept, not let go
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(countOf(second), 1u);
}

TEST(GObjectHandle, ResetLetsGoAndDetachGivesTheReferenceBack) {
  GObject* alive = nullptr;
  auto handle = GObjectHandle<GObject>::adopt(watched(&alive));
  handle.reset();
  EXPECT_FALSE(handle);
  EXPECT_EQ(alive, nullptr);
  handle.reset();  // empty: nothing to let go

  handle = GObjectHandle<GObject>::adopt(watched(&alive));
  GObject* object = handle.detach();
  EXPECT_FALSE(handle);
  ASSERT_NE(alive, nullptr);
  EXPECT_EQ(countOf(object), 1u);
  g_object_unref(object);
  EXPECT_EQ(alive, nullptr);
}

TEST(GObjectHandle, NullIsAnEmptyHolder) {
  const auto adopted = GObjectHandle<GObject>::adopt(nullptr);
  const auto shared = GObjectHandle<GObject>::share(nullptr);
  EXPECT_FALSE(adopted);
  EXPECT_FALSE(shared);
  EXPECT_EQ(shared.get(), nullptr);
}

}  // namespace
