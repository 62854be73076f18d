// List items and their clipboard text.

#include "appshell/lists/listviewitem.h"

#include <gtest/gtest.h>

#include "appshell/lists/listviewitemexporter.h"
#include "core/containers/interfacelist.h"
#include "core/storage/memorystreamobject.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/services/clipboard.h"

namespace {

// A collection of items titled by titles.
ObjectReference<InterfaceList> collection(std::initializer_list<const char*> titles) {
  // The list has to keep its own reference to an item, as the local one ends with its turn of the
  // loop.
  auto list = makeObject<InterfaceList>();
  for (const char* t : titles) {
    auto item = makeObject<ListViewItem>(String(t));
    EXPECT_TRUE(list->append(static_cast<IObject*>(item.get()), true));
  }
  return list;
}

}  // namespace

// Covers the script side of an item: the details object is created once and handed out again, and
// a title given as the number 12 is stored as the text "12".
TEST(ListViewItem, NewItemsAndTheirScriptProperties) {
  auto item = makeObject<ListViewItem>();
  EXPECT_TRUE(item->isEnabled());
  EXPECT_FALSE(item->isChecked());
  EXPECT_EQ(item->getIcon(), nullptr);
  Variant details, again;
  ASSERT_TRUE(item->getProperty(details, "details"));
  ASSERT_TRUE(item->getProperty(again, "details"));
  EXPECT_NE(details.asObject(), nullptr);
  EXPECT_EQ(details.asObject(), again.asObject());  // made once

  auto icon = adoptReference(GetGraphicsHelper()->createBitmap(16, 16, IBitmap::kTransparent, 1.f));
  Variant image;
  image.setObject(icon.get());
  EXPECT_TRUE(item->setProperty("icon", image));
  EXPECT_EQ(item->getIcon(), static_cast<IImage*>(icon.get()));
  // A value that is not an image is accepted and clears the icon; it neither fails nor leaves the
  // old one in place.
  EXPECT_TRUE(item->setProperty("icon", Variant("not an image")));
  EXPECT_EQ(item->getIcon(), nullptr);

  EXPECT_TRUE(item->setProperty("title", Variant(12)));
  EXPECT_EQ(item->getTitle(), String("12"));
}

// A clone copies the title but points to the same details object, so an attribute set through one
// of them is seen by the other.
TEST(ListViewItem, ComparesByTitleAndClonesShareTheDetails) {
  auto a = makeObject<ListViewItem>(String("apple"));
  auto b = makeObject<ListViewItem>(String("banana"));
  EXPECT_LT(a->compare(*b), 0);
  EXPECT_GT(b->compare(*a), 0);
  a->getDetails().setAttribute("kind", Variant("fruit"), 0);
  auto copy = adoptReference(static_cast<ListViewItem*>(a->clone()));
  EXPECT_EQ(&copy->getDetails(), &a->getDetails());
  EXPECT_EQ(copy->getTitle(), String("apple"));
}

// The text is UTF-16 with the low byte first, without a byte order mark or a final zero. "A", line
// break and "B" make 3 units of 2 bytes, hence 6; the empty title takes its line break with it.
TEST(ListViewItemExporter, WritesTheTitlesAsUtf16LinesSkippingEmptyOnes) {
  ListViewItemExporter& exporter = ListViewItemExporter::instance();
  auto items = collection({"A", "", "B"});
  ASSERT_TRUE(exporter.canExport(IClipboardExporter::kTextFormat, static_cast<IInterfaceList*>(items.get())));
  // exportData returns a reference that belongs to the caller, so it is adopted here and released
  // at the end of the test.
  auto stream = adoptReference(static_cast<MemoryStreamObject*>(
      exporter.exportData(IClipboardExporter::kTextFormat, static_cast<IInterfaceList*>(items.get()))));
  ASSERT_NE(stream, nullptr);
  const uint8_t expected[] = {'A', 0, '\n', 0, 'B', 0};
  ASSERT_EQ(stream->getLength(), 6);
  EXPECT_EQ(std::memcmp(stream->getData(), expected, 6), 0);

  // Another format, or data that is no collection: nothing.
  EXPECT_EQ(exporter.exportData(IClipboardExporter::iid, static_cast<IInterfaceList*>(items.get())), nullptr);
  auto lone = makeObject<ListViewItem>(String("x"));
  EXPECT_FALSE(exporter.canExport(IClipboardExporter::kTextFormat, static_cast<IObject*>(lone.get())));
}

// canExport looks no further than the first title, so an empty one refuses the whole collection
// even though "later" could be written. An empty title further down is merely skipped.
TEST(ListViewItemExporter, OnlyTheFirstItemDecidesWhetherItExports) {
  auto items = collection({"", "later"});
  EXPECT_FALSE(ListViewItemExporter::instance().canExport(IClipboardExporter::kTextFormat,
                                                          static_cast<IInterfaceList*>(items.get())));
}

TEST(ListViewItemExporter, StartUpRegistersItWithTheClipboard) {
  // Registration lasts until terminate. In between the clipboard finds an exporter for the list;
  // afterwards copyData returns false, which also shows that no other exporter takes such a list.
  // Leaving out terminate would carry the registration into later tests.
  ListViewItemExporter::initialize();
  auto items = collection({"Out 1", "Out 2"});
  ASSERT_TRUE(Clipboard::instance().copyData(static_cast<IInterfaceList*>(items.get())));
  EXPECT_EQ(Clipboard::instance().getText(), u"Out 1\nOut 2");
  ListViewItemExporter::terminate();
  EXPECT_FALSE(Clipboard::instance().copyData(static_cast<IInterfaceList*>(items.get())));
}
