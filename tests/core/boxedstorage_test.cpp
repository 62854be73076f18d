// Saving boxed values into attribute lists and loading them back.
#include <gtest/gtest.h>

#include <string>

#include "core/attributes/attributes.h"
#include "core/boxed/boxeddatetime.h"
#include "core/boxed/boxedformatter.h"
#include "core/boxed/boxedmouseevent.h"
#include "core/boxed/boxedpoint.h"
#include "core/boxed/boxedrect.h"
#include "core/boxed/boxedstring.h"
#include "core/boxed/boxeduid.h"
#include "core/boxed/boxedvariant.h"
#include "core/object/objectreference.h"
#include "core/storage/storage.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"

namespace {

// A list and a storage over it, as an object's save and load see them.
struct Stored {
  // Must stay declared before storage, whose initializer uses it; members are built in the order
  // of declaration.
  ObjectReference<Attributes> list = makeObject<Attributes>();
  Storage storage{*list};
  // A missing name gives an empty string here, so a check for exact text also proves that the
  // attribute was written.
  std::string string(const char* name) const { return toUtf8(list->getString(CString(name))); }
};

// The last eight bytes all differ, so a wrong byte order would show in the text as well as in the
// comparison.
constexpr UID kSome{0x12345678, 0x9ABC, 0xDEF0, 1, 2, 3, 4, 5, 6, 7, 8};

// The text form is strict: text that does not parse and a missing attribute both make load return
// false, and the box keeps the value it had. The other boxes below are more lenient about missing
// data.
TEST(BoxedStorage, UIDRoundTripAndDamagedText) {
  auto box = makeObject<Boxed::UID>(kSome);
  Stored stored;
  ASSERT_TRUE(box->save(stored.storage));
  EXPECT_EQ(stored.string("uid"), "{12345678-9ABC-DEF0-0102-030405060708}");
  auto back = makeObject<Boxed::UID>();
  ASSERT_TRUE(back->load(stored.storage));
  EXPECT_TRUE(back->equals(*box));

  // Replaces the saved text under the same key, so load finds the attribute and has to fail on its
  // content.
  stored.list->setString(CString("uid"), String("{nonsense"));
  EXPECT_FALSE(back->load(stored.storage));
  EXPECT_EQ(back->getUID(), kSome);  // unchanged
  Stored empty;
  EXPECT_FALSE(back->load(empty.storage));
  EXPECT_EQ(back->getUID(), kSome);
}

// A missing text is no error for this box. Load returns true and leaves it empty, so "old" or
// "hello" does not survive.
TEST(BoxedStorage, StringRoundTripAndMissingText) {
  auto box = makeObject<Boxed::String>(String("hello"));
  Stored stored;
  ASSERT_TRUE(box->save(stored.storage));
  EXPECT_EQ(stored.string("text"), "hello");
  auto back = makeObject<Boxed::String>(String("old"));
  ASSERT_TRUE(back->load(stored.storage));
  EXPECT_EQ(toUtf8(back->getText()), "hello");
  Stored empty;
  ASSERT_TRUE(back->load(empty.storage));
  EXPECT_TRUE(back->getText().isEmpty());
}

// The text has fixed-width fields with milliseconds in three digits, so 42 is written as 042. Only
// text that cannot be read as a date makes load fail.
TEST(BoxedStorage, DateTimeUsesThePortableText) {
  auto box = makeObject<Boxed::DateTime>(DateTime{2021, 3, 7, 9, 5, 0, 42});
  Stored stored;
  ASSERT_TRUE(box->save(stored.storage));
  EXPECT_EQ(stored.string("time"), "2021/03/07 09:05:00.042");
  auto back = makeObject<Boxed::DateTime>();
  ASSERT_TRUE(back->load(stored.storage));
  EXPECT_EQ(back->getDateTime(), (DateTime{2021, 3, 7, 9, 5, 0, 42}));

  // A text may end after the minutes. Seconds and milliseconds become 0, so the 42 from the load
  // before is overwritten.
  stored.list->setString(CString("time"), String("2021/03/07 09:05"));
  ASSERT_TRUE(back->load(stored.storage));
  EXPECT_EQ(back->getDateTime(), (DateTime{2021, 3, 7, 9, 5, 0, 0}));

  Stored empty;  // missing: all zeros, true
  ASSERT_TRUE(back->load(empty.storage));
  EXPECT_EQ(back->getDateTime(), DateTime{});

  stored.list->setString(CString("time"), String("next tuesday"));
  EXPECT_FALSE(back->load(stored.storage));
}

TEST(BoxedStorage, VariantValuesSurviveTheRoundTrip) {
  auto uid = makeObject<Boxed::UID>(kSome);
  Variant objectValue;
  objectValue.setObject(static_cast<IObject*>(uid.get()));
  const Variant values[] = {Variant(int64_t(-7)), Variant(2.5), Variant("text"), objectValue, Variant()};
  for (const Variant& value : values) {
    auto box = makeObject<Boxed::Variant>(value);
    auto back = makeObject<Boxed::Variant>();
    {
      Stored stored;
      ASSERT_TRUE(box->save(stored.storage));
      ASSERT_TRUE(back->load(stored.storage));
    }  // the list is gone: the loaded value must not depend on it
    Variant loaded;
    back->getValue(loaded);
    EXPECT_EQ(loaded.getType(), value.getType());
    EXPECT_TRUE(back->equals(*box));
  }
  uid.reset();

  // What older files hold (nothing) loads as the value the box already had.
  auto box = makeObject<Boxed::Variant>(Variant(3));
  Stored empty;
  // Here true does not mean that a value was found: the box reports success and keeps its 3.
  EXPECT_TRUE(box->load(empty.storage));
  EXPECT_EQ(box->getVariant().asInt(), 3);
}

// Goes through the list's own store and restore, which file the box under one name, instead of
// handing it a storage directly. The box to fill is made by the caller.
TEST(BoxedStorage, VariantSurvivesStoreAndRestore) {
  auto box = makeObject<Boxed::Variant>(Variant("kept"));
  auto list = makeObject<Attributes>();
  ASSERT_TRUE(list->storeObject(CString("entry"), box.get(), false));
  auto back = makeObject<Boxed::Variant>();
  ASSERT_TRUE(list->restoreObject(CString("entry"), back.get()));
  EXPECT_EQ(toUtf8(back->getVariant().asString()), "kept");
}

TEST(BoxedStorage, PointAndRectAsIntegers) {
  auto rect = makeObject<Boxed::Rect>(Rect{-1, 2, 30, 40});
  Stored stored;
  ASSERT_TRUE(rect->save(stored.storage));
  const char* keys[] = {"left", "top", "right", "bottom"};
  // The count and the order of the names are part of what is checked: four entries, in the order
  // left, top, right, bottom.
  ASSERT_EQ(stored.list->countAttributes(), 4);
  for (int i = 0; i < 4; i++) {
    CString name;
    ASSERT_TRUE(stored.list->getAttributeName(name, i));
    EXPECT_STREQ(name.str(), keys[i]);
  }
  auto back = makeObject<Boxed::Rect>();
  ASSERT_TRUE(back->load(stored.storage));
  EXPECT_TRUE(back->equals(*rect));

  auto point = makeObject<Boxed::Point>(Point{5, -6});
  Stored p;
  ASSERT_TRUE(point->save(p.storage));
  EXPECT_EQ(p.list->getInt64(CString("x")), 5);
  EXPECT_EQ(p.list->getInt64(CString("y")), -6);

  // Missing coordinates give 0; doubles are truncated; 64-bit values keep their low 32 bits.
  Stored partial;
  partial.list->setAttribute(CString("x"), Variant(2.9), 0);
  // 0x100000005 is 2 to the power of 32 plus 5; cutting it to 32 bits leaves 5.
  partial.list->setInt64(CString("y"), int64_t(0x100000005));
  // Starts at 9, 9 so that both coordinates are seen to change.
  auto loaded = makeObject<Boxed::Point>(Point{9, 9});
  ASSERT_TRUE(loaded->load(partial.storage));
  EXPECT_EQ(loaded->getPoint(), (Point{2, 5}));
  Stored none;
  // The rectangle still held the values loaded above. Load from an empty list returns true and
  // sets all four edges to 0.
  ASSERT_TRUE(back->load(none.storage));
  EXPECT_EQ(back->getRect(), Rect{});
  rect.reset();
  back.reset();
  point.reset();
}

// Both calls report success without writing, so an owner that saves its parts in turn is not
// stopped by them. The load succeeds on the same empty list.
TEST(BoxedStorage, FormatterAndMouseEventStoreNothing) {
  auto formatter = makeObject<Boxed::Formatter>();
  auto event = makeObject<Boxed::MouseEvent>();
  Stored stored;
  EXPECT_TRUE(formatter->save(stored.storage));
  EXPECT_TRUE(event->save(stored.storage));
  EXPECT_TRUE(stored.list->isEmpty());
  EXPECT_TRUE(formatter->load(stored.storage));
  EXPECT_TRUE(event->load(stored.storage));
}

}  // namespace
