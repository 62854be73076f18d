// Urls, file types and dictionaries saved into attribute lists and loaded
// back.
#include <gtest/gtest.h>

#include "core/attributes/attributes.h"
#include "core/object/classregistry.h"
#include "core/object/objectreference.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "persistence/dictionaries/association.h"
#include "persistence/dictionaries/cstringdictionary.h"
#include "persistence/dictionaries/stringdictionary.h"
#include "persistence/urls/boxedfiletype.h"
#include "persistence/urls/url.h"
#include "persistence/urls/urlwithtitle.h"

namespace {

// Copies by stored length instead of up to a terminator, so a String compares with a UTF-16
// literal in full.
std::u16string text(const String& v) { return std::u16string(v.data(), static_cast<size_t>(v.length())); }

// ASSERT_TRUE returns from this helper only. If the save fails, the calling test runs on with
// whatever the list holds by then.
template <class T>
void saveInto(const T& object, Attributes& list) {
  Storage storage(list);
  ASSERT_TRUE(object.save(storage));
}

// Loads into an object the test has already made, so a test can see which of its earlier values a
// load replaces and which it keeps.
template <class T>
void loadFrom(T& object, Attributes& list) {
  Storage storage(list);
  ASSERT_TRUE(object.load(storage));
}

}  // namespace

TEST(PersistentForms, UrlRoundTripsWithParameters) {
  Url u;
  // The path ends in "/", so FromText makes this a folder. "flag" has no "=" and has to come back
  // without one.
  u.setUrl(String(u"file:///d/\u00e9/x/?k=a%20b&flag"), UrlType::FromText);
  Attributes list;
  saveInto(u, list);
  Variant v;
  ASSERT_TRUE(list.getAttribute(v, "type"));
  // The list holds the type worked out from the text, not the FromText that was passed to setUrl.
  EXPECT_EQ(v.asInt(), UrlType::Folder);
  String s;
  ASSERT_TRUE(list.getString("url", s));
  EXPECT_EQ(text(s), u"file:///d/\u00e9/x/?k=a%20b&flag");
  Url back;
  loadFrom(back, list);
  EXPECT_TRUE(back.isEqualUrl(u, true));
  EXPECT_TRUE(back.equals(u));

  // Missing attributes: type 0 (from the text) and an empty url.
  Attributes empty;
  // It starts with a url in it, so an empty result can only come from the load clearing it.
  Url fromNothing;
  fromNothing.setUrl(String(u"file:///old"), UrlType::File);
  loadFrom(fromNothing, empty);
  EXPECT_TRUE(fromNothing.isEmpty());
}

TEST(PersistentForms, UrlWithTitleKeepsTitleAndCompares) {
  Url base;
  base.setUrl(String(u"file:///v/Hall.venue"), UrlType::File);
  UrlWithTitle titled(base, String(u"Main Hall"));
  Attributes list;
  saveInto(titled, list);
  // The title is stored beside the url's own "url" and "type", and in front of them.
  EXPECT_EQ(list.countAttributes(), 3);
  CString first;
  list.getAttributeName(first, 0);
  EXPECT_EQ(first, "title");

  UrlWithTitle back;
  loadFrom(back, list);
  EXPECT_EQ(text(back.getTitle()), u"Main Hall");
  EXPECT_TRUE(back.isEqualUrl(base, true));
  String shown;
  EXPECT_TRUE(back.toString(shown));
  EXPECT_EQ(text(shown), u"Main Hall");

  UrlWithTitle untitled(base, String());
  untitled.toString(shown);
  // Without a title the path is shown instead, with its leading "/" but without the protocol.
  EXPECT_EQ(text(shown), u"/v/Hall.venue");
  EXPECT_GT(titled.compare(untitled), 0);  // "Main Hall" against "/v/Hall.venue"
  // Equal titles give 0 although one of the urls is empty, so a result of 0 does not mean that the
  // urls are the same.
  EXPECT_EQ(titled.compare(UrlWithTitle(Url(), String(u"Main Hall"))), 0);
  Attributes noTitle;
  noTitle.setAttribute("url", Variant("file:///z"), 0);
  // back still has the title of the load before; a list without "title" leaves it in place.
  loadFrom(back, noTitle);
  EXPECT_EQ(text(back.getTitle()), u"Main Hall");

  Object* clone = titled.clone();
  EXPECT_EQ(text(static_cast<UrlWithTitle*>(clone)->getTitle()), u"Main Hall");
  clone->release();
  IUrl* plain = titled.cloneUrl();
  // cloneUrl gives a url without the title class, while clone above keeps both class and title.
  // The caller releases either one.
  EXPECT_EQ(unknownCast<UrlWithTitle>(plain), nullptr);
  plain->release();
}

TEST(PersistentForms, BoxedFileType) {
  FileType t;
  t.description = String(u"Venue");
  t.extension = String(u"venue");
  t.macType = 0x56454E55;
  Boxed::FileType boxed(t);
  Attributes list;
  saveInto(boxed, list);
  EXPECT_EQ(list.countAttributes(), 3);  // no empty MIME type, no zero creator
  EXPECT_FALSE(list.contains("mimeType"));
  Boxed::FileType back;
  loadFrom(back, list);
  EXPECT_EQ(text(back.getFileType().description), u"Venue");
  EXPECT_EQ(back.getFileType().macType, 0x56454E55u);
  // The zero creator was left out of the list, and a missing number loads as zero again.
  EXPECT_EQ(back.getFileType().macCreator, 0u);
  FileType upper;
  upper.extension = String(u"VENUE");
  // upper has no description and no Mac type, yet it is equal: the extension decides, and its case
  // does not count.
  EXPECT_TRUE(back.equals(Boxed::FileType(upper)));
  // A loaded file type must hash like the one it was saved from, or a hash table could not find
  // one by the other.
  EXPECT_EQ(back.hash(97), Boxed::FileType(t).hash(97));
  EXPECT_EQ(back.hash(0), 0);
  String shown;
  back.toString(shown);
  EXPECT_EQ(text(shown), u"Venue");
  EXPECT_EQ(ClassRegistry::instance().findClass("FileType"), &Boxed::FileType::kClassInfo);
}

TEST(PersistentForms, DictionariesAsAssociationQueues) {
  StringDictionary d;
  Attributes emptyList;
  saveInto(d, emptyList);
  EXPECT_TRUE(emptyList.isEmpty());  // no queue for no entries

  // "b" goes in before "a", so the index checks after loading would also notice entries that come
  // back sorted.
  d.set(String(u"b"), String(u"2"));
  d.set(String(u"a"), String(u"\u00e9"));
  Attributes list;
  saveInto(d, list);
  ASSERT_NE(list.getQueue(""), nullptr);

  StringDictionary back;
  back.set(String(u"old"), String(u"x"));
  loadFrom(back, list);
  // A load replaces the contents: had "old" stayed, there would be three entries.
  ASSERT_EQ(back.countEntries(), 2);
  EXPECT_EQ(text(back.keyAt(0)), u"b");
  EXPECT_EQ(text(back.valueAt(1)), u"\u00e9");
  EXPECT_TRUE(back.equals(d));

  StringDictionary reordered;
  reordered.set(String(u"a"), String(u"\u00e9"));
  reordered.set(String(u"b"), String(u"2"));
  // The entries are the same and only their order differs, so order is part of equality.
  EXPECT_FALSE(reordered.equals(d));

  // Objects of other classes in the queue are skipped.
  Attributes mixed;
  // kAdopt leaves the new objects to the list, which is why the test releases none of them.
  mixed.queueObject("", new Association(String(u"k"), String(u"v")), IAttributeList::kAdopt);
  mixed.queueObject("", new Url, IAttributeList::kAdopt);
  mixed.queueObject("", new Association(String(u"k2"), String(u"v2")), IAttributeList::kAdopt);
  StringDictionary skipping;
  loadFrom(skipping, mixed);
  ASSERT_EQ(skipping.countEntries(), 2);
  // The skipped Url leaves no gap: the third object in the queue becomes entry 1.
  EXPECT_EQ(text(skipping.keyAt(1)), u"k2");

  Object* clone = d.clone();
  EXPECT_TRUE(clone->equals(d));
  clone->release();
  auto i = queryReference<IStringDictionary>(d.asUnknown());
  ASSERT_NE(i, nullptr);
  // Copying a dictionary onto itself must not empty it before the entries have been read.
  i->copyFrom(*i);
  EXPECT_EQ(i->countEntries(), 2);
}

TEST(PersistentForms, CStringDictionaryConvertsThroughAscii) {
  CStringDictionary d;
  d.setEntry("id", "speakerapp");
  d.setEntry("caf\xc3\xa9", "x");  // bytes above 127 travel as Latin-1 characters
  Attributes list;
  saveInto(d, list);
  CStringDictionary back;
  loadFrom(back, list);
  EXPECT_TRUE(back.equals(d));
  EXPECT_STREQ(back.lookupValue("id"), "speakerapp");
  // The two bytes become two characters, 0xC3 and 0xA9, and not the single one that UTF-8 would
  // make of them. That is how they come back unchanged.
  EXPECT_STREQ(back.getEntryKey(1), "caf\xc3\xa9");
  CStringDictionary other;
  EXPECT_FALSE(other.equals(d));
  // An association also saves and loads by itself, outside a dictionary's queue.
  Association a(String(u"k"), String(u"v"));
  Attributes al;
  saveInto(a, al);
  Association ab;
  loadFrom(ab, al);
  EXPECT_EQ(text(ab.getValue()), u"v");
}
