/*
 * Checks the plain rectangle arithmetic first, then the boxed point, rectangle and mouse event
 * that carry such values as objects. The boxes are driven as a script would drive them, with
 * methods called by name through a message and fields read and written as named properties. For
 * methods, two answers matter separately: whether the call was handled, and the value it left in
 * the result. The last tests cover the cached point of a mouse event and the names the classes are
 * registered under.
 */
#include <gtest/gtest.h>

#include "core/boxed/boxedmouseevent.h"
#include "core/boxed/boxedpoint.h"
#include "core/boxed/boxedrect.h"
#include "core/object/classregistry.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "platform/guivalues/rect.h"

namespace {

// Runs a scripted method; answers whether it was handled.
bool invoke(Object& target, const char* method, const Variant& arg, Variant& result) {
  Message message{CString(method), arg};
  return target.invokeMethod(result, message);
}

// Nothing here asks the variant to share the object, so the caller must keep it alive while the
// argument is in use.
Variant objectArg(Object& o) {
  Variant v;
  v.setObject(static_cast<IObject*>(&o));
  return v;
}

// Half of each size is cut to a whole number before subtracting. An inner width of 3 in 10 gives 5
// - 1 = 4, where halving the difference of 7 would give 3. The size is kept even when the inner
// rectangle is larger: 10 in 4 starts at 2 - 5 = -3 and ends at 7.
TEST(Rect, CentersInAnOuterRectangle) {
  struct Case {
    Rect inner, outer, expected;
  } cases[] = {
      {{0, 0, 3, 3}, {0, 0, 10, 10}, {4, 4, 7, 7}},
      {{0, 0, 10, 10}, {0, 0, 4, 4}, {-3, -3, 7, 7}},
      {{0, 0, 2, 2}, {0, 0, -3, 0}, {-2, -1, 0, 1}},  // half of -3 is -1
      {{5, 5, 9, 7}, {10, 20, 30, 40}, {18, 29, 22, 31}},
  };
  for (const Case& c : cases) {
    Rect r = c.inner;
    // The call changes the rectangle in place and returns it, so calls can be chained.
    EXPECT_EQ(&r.centerIn(c.outer), &r);
    EXPECT_EQ(r, c.expected);
  }
}

// The result takes the larger left and top and the smaller right and bottom. Where these cross,
// right and bottom are raised to left and top, so the result is empty but not inverted: 0..10 and
// 20..40 give 20..20. The return value is true exactly when the result is not empty.
TEST(Rect, IntersectKeepsTheSharedPart) {
  struct Case {
    Rect a, b, expected;
    bool shared;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, true},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}, false},  // touching edges share no point
      {{0, 0, 10, 10}, {20, 30, 40, 50}, {20, 30, 20, 30}, false},
      {{5, 5, 5, 10}, {0, 0, 10, 10}, {5, 5, 5, 10}, false},
  };
  for (const Case& c : cases) {
    Rect r = c.a;
    EXPECT_EQ(r.intersect(c.b), c.shared);
    EXPECT_EQ(r, c.expected);
    EXPECT_EQ(r.isEmpty(), !c.shared);
  }
}

// Left and top belong to the rectangle, right and bottom do not: (9, 9) is inside 0..10 and (10,
// 5) is not. A rectangle of zero width therefore contains no point, not even on its own edge.
TEST(BoxedRect, PointInside) {
  auto rect = makeObject<Boxed::Rect>(Rect{0, 0, 10, 10});
  auto thin = makeObject<Boxed::Rect>(Rect{5, 5, 5, 10});
  struct Case {
    Point p;
    int inside;
  } cases[] = {{{0, 0}, 1}, {{9, 9}, 1}, {{10, 5}, 0}, {{5, 10}, 0}, {{-1, 0}, 0}};
  for (const Case& c : cases) {
    auto point = makeObject<Boxed::Point>(c.p);
    Variant result;
    EXPECT_TRUE(invoke(*rect, "pointInside", objectArg(*point), result));
    EXPECT_EQ(result.asInt(), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_TRUE(invoke(*thin, "pointInside", objectArg(*point), result));
    EXPECT_EQ(result.asInt(), 0);
  }
  // Starts at 7 so that a 0 proves the method wrote its answer.
  Variant result(7);
  EXPECT_TRUE(invoke(*rect, "pointInside", Variant(3), result));  // not a point: 0, handled
  EXPECT_EQ(result.asInt(), 0);
  EXPECT_TRUE(invoke(*rect, "pointInside", objectArg(*thin), result));
  EXPECT_EQ(result.asInt(), 0);
}

// The point and the rectangle treat a bad argument differently. A point does not handle a number
// and leaves the result alone, while a rectangle handles it and answers 0. A null object still
// counts as an object, so the point handles it and answers 0.
TEST(BoxedGeometry, EqualsMethod) {
  auto a = makeObject<Boxed::Point>(Point{3, 4});
  auto b = makeObject<Boxed::Point>(Point{3, 4});
  // Uses the same numbers as the points, so the comparison can fail only because the class
  // differs.
  auto rect = makeObject<Boxed::Rect>(Rect{3, 4, 3, 4});
  Variant result;
  EXPECT_TRUE(invoke(*a, "equals", objectArg(*b), result));
  EXPECT_EQ(result.asInt(), 1);
  EXPECT_TRUE(invoke(*a, "equals", objectArg(*rect), result));
  EXPECT_EQ(result.asInt(), 0);

  Variant untouched(9);
  EXPECT_FALSE(invoke(*a, "equals", Variant(3), untouched));  // no object: not handled
  EXPECT_EQ(untouched.asInt(), 9);
  Variant nullObject;
  nullObject.setObject(nullptr);
  EXPECT_TRUE(invoke(*a, "equals", nullObject, untouched));
  EXPECT_EQ(untouched.asInt(), 0);

  EXPECT_TRUE(invoke(*rect, "equals", Variant(3), result));  // a rect answers 0 and handles it
  EXPECT_EQ(result.asInt(), 0);
  EXPECT_FALSE(invoke(*rect, "nothing", Variant(), result));
  a.reset();
  b.reset();
}

TEST(BoxedRect, CloneMethodGivesAnIndependentCopy) {
  auto rect = makeObject<Boxed::Rect>(Rect{1, 2, 3, 4});
  Variant result;
  ASSERT_TRUE(invoke(*rect, "clone", Variant(), result));
  // A plain pointer into the result: it stays valid only while that variant holds the clone.
  Boxed::Rect* copy = unknownCast<Boxed::Rect>(result.asObject());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, rect);
  EXPECT_TRUE(result.isOwned());
  EXPECT_EQ(copy->getRetainCount(), 1);  // the result holds the only reference
  EXPECT_TRUE(copy->equals(*rect));
  EXPECT_TRUE(copy->setProperty(CString("left"), Variant(0)));
  EXPECT_EQ(rect->getRect().left, 1);
  EXPECT_FALSE(copy->equals(*rect));
}

// Numbers are cut towards zero, so -2.7 becomes -2, and text is not parsed, so "12" is stored as 0
// with the set still reported as done. Unknown names are refused, and since case counts, "X" does
// not find x.
TEST(BoxedGeometry, PropertiesConvertLikeAsInt) {
  auto p = makeObject<Boxed::Point>();
  EXPECT_TRUE(p->setProperty(CString("x"), Variant(-2.7)));
  EXPECT_TRUE(p->setProperty(CString("y"), Variant("12")));
  Variant v;
  EXPECT_TRUE(p->getProperty(v, CString("x")));
  EXPECT_TRUE(v.isInt());
  EXPECT_EQ(v.asInt(), -2);
  EXPECT_TRUE(p->getProperty(v, CString("y")));
  EXPECT_EQ(v.asInt(), 0);
  EXPECT_FALSE(p->setProperty(CString("z"), Variant(1)));
  EXPECT_FALSE(p->getProperty(v, CString("X")));

  auto r = makeObject<Boxed::Rect>();
  const char* edges[] = {"left", "top", "right", "bottom"};
  for (int i = 0; i < 4; i++) EXPECT_TRUE(r->setProperty(CString(edges[i]), Variant(int64_t(i + 1))));
  EXPECT_EQ(r->getRect(), (Rect{1, 2, 3, 4}));
  EXPECT_TRUE(r->getProperty(v, CString("bottom")));
  EXPECT_EQ(v.asInt(), 4);
}

// Reading mouseLoc returns the same point object again, refreshed from the event's own position. A
// script's change to it (x = 100) is lost at the next read, and a variant from an earlier read
// sees the refreshed values too.
TEST(BoxedMouseEvent, MouseLocIsOneCachedPointResetOnEveryRead) {
  auto event = makeObject<Boxed::MouseEvent>(MouseEvent(1, Point{5, 6}, 0xFFFFFFFFu));
  Variant first, second;
  ASSERT_TRUE(event->getProperty(first, CString("mouseLoc")));
  Boxed::Point* point = unknownCast<Boxed::Point>(first.asObject());
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->getPoint(), (Point{5, 6}));
  point->setProperty(CString("x"), Variant(100));
  ASSERT_TRUE(event->getProperty(second, CString("mouseLoc")));
  EXPECT_EQ(second.asObject(), first.asObject());
  EXPECT_EQ(point->getPoint(), (Point{5, 6}));

  Variant modifier;
  ASSERT_TRUE(event->getProperty(modifier, CString("modifier")));
  // Although all 32 bits were set in the event, the property shows only bits 3 to 6. It can be
  // read but not written.
  EXPECT_EQ(modifier.asInt(), 0x78);
  EXPECT_FALSE(event->setProperty(CString("modifier"), Variant(0)));
  EXPECT_FALSE(event->getProperty(modifier, CString("where")));
  Variant result;
  EXPECT_FALSE(invoke(*event, "mouseLoc", Variant(), result));
  event.reset();  // the variants still hold the point
  EXPECT_EQ(point->getPoint(), (Point{5, 6}));
}

TEST(BoxedMouseEvent, ACloneHasAPointOfItsOwn) {
  auto event = makeObject<Boxed::MouseEvent>(MouseEvent(2, Point{1, 2}, 8));
  Variant original;
  ASSERT_TRUE(event->getProperty(original, CString("mouseLoc")));
  // The clone comes with a reference for the caller and must not take over the cached point:
  // sharing it would let y = 50 reach the original's position as well.
  Object* clone = event->clone();
  Variant cloned;
  ASSERT_TRUE(clone->getProperty(cloned, CString("mouseLoc")));
  EXPECT_NE(cloned.asObject(), original.asObject());
  unknownCast<Boxed::Point>(cloned.asObject())->setProperty(CString("y"), Variant(50));
  EXPECT_EQ(unknownCast<Boxed::Point>(original.asObject())->getPoint(), (Point{1, 2}));
  EXPECT_EQ(static_cast<Boxed::MouseEvent*>(clone)->getEvent().eventType, 2);
  clone->release();
}

TEST(BoxedGeometry, CreatedByNameAsRegistered) {
  ClassRegistry& registry = ClassRegistry::instance();
  ObjectReference<Object> point = registry.createObject("Point");
  ASSERT_NE(point, nullptr);
  EXPECT_TRUE(point->isClass(&Boxed::Point::kClassInfo));
  EXPECT_EQ(registry.findClass("Boxed::Point"), nullptr);
  ObjectReference<Object> rect = registry.createObject("Rect");
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(static_cast<Boxed::Rect*>(rect.get())->getRect(), Rect{});
  // Unlike the point and the rectangle, this class is registered with its prefix, so the short
  // form of the name is not the rule for the boxes.
  ObjectReference<Object> event = registry.createObject("Boxed::MouseEvent");
  ASSERT_NE(event, nullptr);
  Variant v;
  event->getProperty(v, CString("mouseLoc"));
  EXPECT_EQ(unknownCast<Boxed::Point>(v.asObject())->getPoint(), Point{});
  v.clear();
  point.reset();
  rect.reset();
}

}  // namespace
