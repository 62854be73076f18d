// String lists, storable objects, file filters and package metadata.
#include "persistence/files/filefilter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/boxed/boxedstring.h"
#include "core/object/objectreference.h"
#include "core/object/objectvalue.h"
#include "core/signals/message.h"
#include "persistence/archives/storableobject.h"
#include "persistence/archives/xmlarchive.h"
#include "persistence/files/packageinfo.h"
#include "persistence/files/packageresource.h"
#include "persistence/files/stringlist.h"
#include "persistence/urls/url.h"
#include "platform/text/istringdictionary.h"
#include "platform/text/textlibrary.h"
#include "tests/persistence/xmltesthelpers.h"

namespace {

// The dictionary belongs to the class, not to one filter, so what a test sets here is seen by
// filters loaded later. A null value removes the entry, which the tests do at their end to leave
// nothing behind.
void setVariable(const char* key, const char* value) {
  IStringDictionary& variables = FileFilter::getVariables();
  String k(key), v(value);
  if (value)
    variables.setEntry(*k.getText(), *v.getText());
  else
    variables.removeEntry(*k.getText());
}

// A filter loaded from document text; loaded (when given) tells whether the
// load succeeded.
ObjectReference<FileFilter> loadFilter(const std::string& text, bool* loaded = nullptr) {
  auto filter = makeObject<FileFilter>();
  auto in = memoryStream(text);
  bool ok = filter->loadFromStream(in.get());
  if (loaded) *loaded = ok;
  return filter;
}

// Whether filter lets the file or folder name under "/plugins/" pass.
bool passes(FileFilter& filter, const char* name, int32_t type) {
  // The tests do not create "/plugins/", so the answer rests on the url's name and type.
  Url url;
  url.fromPosixPath((std::string("/plugins/") + name).c_str(), type);
  return filter.matches(url);
}
bool file(FileFilter& filter, const char* name) { return passes(filter, name, UrlType::File); }
bool folder(FileFilter& filter, const char* name) { return passes(filter, name, UrlType::Folder); }

// A stored object whose save can be made to fail half-way.
class HalfSaved : public StorableObject {
  DECLARE_CLASS(HalfSaved, StorableObject)
 public:
  // Writes its attribute before reporting failure, so content has already been produced when the
  // save is given up. That is the situation in which an existing file could be damaged.
  bool save(Storage& storage) const override {
    storage.getAttributes().setInt64("generation", generation);
    return !failSave;
  }
  int64_t generation = 0;
  bool failSave = false;
};

}  // namespace

// The last argument is the class name that becomes the element name in the saved file, which the
// StorableObject test looks for as "<HalfSaved".
DEFINE_CLASS(HalfSaved, StorableObject, "HalfSaved");

TEST(StringList, KeepsItsTextsInOrderThroughAnArchive) {
  StringList list;
  // An index outside the list, be it 0 in an empty list, one past the end or negative, gives an
  // empty text instead of failing.
  EXPECT_EQ(toUtf8(list.getStringAt(0)), "");
  list.addString(String("a"));
  // Digits with leading zeros: it has to come back as the text "007", not as the number 7.
  list.addString(String("007"));
  list.addString(String("c"));
  EXPECT_EQ(toUtf8(list.getStringAt(3)), "");
  EXPECT_EQ(toUtf8(list.getStringAt(-1)), "");

  auto out = memoryStream();
  {
    // The inner scope ends the archive before its output is read back.
    XmlArchive archive(out.get());
    ASSERT_TRUE(archive.saveObject(CString("StringList"), list));
  }
  StringList back;
  back.addString(String("kept"));
  auto in = memoryStream(textOf(*out));
  XmlArchive archive(in.get());
  archive.setObjectClasses({&Boxed::String::kClassInfo});  // the texts of a string list
  ASSERT_TRUE(archive.loadObject(CString("StringList"), back));
  ASSERT_EQ(back.count(), 4);  // loading appends
  const char* want[] = {"kept", "a", "007", "c"};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(toUtf8(back.getStringAt(i)), want[i]);

  // Objects of other classes in the queue are skipped; an empty list stays empty.
  auto mixed = makeObject<Attributes>();
  // The queue takes over the reference that new created, so the test has nothing to release. The
  // shape stands between two texts to show that loading goes on after an object it skips.
  mixed->queueObject(CString(), new Boxed::String(String("x")), IAttributeList::kAdopt);
  mixed->queueObject(CString(), new XmlTestShape(1, "no"), IAttributeList::kAdopt);
  mixed->queueObject(CString(), new Boxed::String(String("y")), IAttributeList::kAdopt);
  StringList fromMixed;
  // Storage works directly on an attribute list, so load and save can be tried without an archive
  // or a document.
  Storage storage(*mixed);
  ASSERT_TRUE(fromMixed.load(storage));
  ASSERT_EQ(fromMixed.count(), 2);
  EXPECT_EQ(toUtf8(fromMixed.getStringAt(1)), "y");

  StringList empty, emptyBack;
  auto saved = makeObject<Attributes>();
  Storage s2(*saved);
  ASSERT_TRUE(empty.save(s2));
  ASSERT_TRUE(emptyBack.load(s2));
  EXPECT_EQ(emptyBack.count(), 0);

  // The clone is a reference owned by the test. It has the same count but item objects of its own,
  // so changing one list's items leaves the other's alone.
  auto* copy = static_cast<StringList*>(back.clone());
  EXPECT_EQ(copy->count(), 4);
  EXPECT_NE(copy->getItems().at(0), back.getItems().at(0));
  copy->release();
}

TEST(FileFilter, IncludeModeKeepsOnlyWantedItems) {
  // Has to be set before the filter is loaded, because the conditions are worked out while
  // loading.
  setVariable("Application.identity", "DovrinControl");
  bool loaded = false;
  // An item is wanted when its key's variable fits its texts. "a.dll" has a key and no text to
  // compare, and the variable is set, so it is wanted. "Plug*" asks for the value that is set and
  // is wanted; "Other" asks for a different one and is not.
  auto f = loadFilter(
      "<FileFilter filtermode=\"include\">"
      "<FileFilter.File name=\"a.dll\" key=\"Application.identity\"/>"
      "<FileFilter.File name=\"never.dll\"/>"  // no key, no texts: unwanted, so never included
      "<FileFilter.Folder name=\"Plug*\" key=\"Application.identity\" include=\"DovrinControl\"/>"
      "<FileFilter.Folder name=\"Other\" key=\"Application.identity\" include=\"SomethingElse\"/>"
      "</FileFilter>",
      &loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(f->getFilterMode(), FileFilter::kIncludeMode);
  EXPECT_TRUE(file(*f, "a.dll"));
  EXPECT_FALSE(file(*f, "A.dll"));  // exact names compare with case
  EXPECT_FALSE(file(*f, "b.dll"));
  EXPECT_FALSE(file(*f, "never.dll"));
  // The item is a file item, so a folder of the same name does not profit from it.
  EXPECT_FALSE(folder(*f, "a.dll"));
  EXPECT_TRUE(folder(*f, "PlugIns"));
  EXPECT_TRUE(folder(*f, "plugins"));  // patterns go through the file name filter
  EXPECT_FALSE(folder(*f, "Other"));

  // The variables count while loading, not while matching.
  setVariable("Application.identity", "SomethingElse");
  // If the conditions were looked up while matching, the new value would turn both answers round:
  // "PlugIns" refused and "Other" let through.
  EXPECT_TRUE(folder(*f, "PlugIns"));
  EXPECT_FALSE(folder(*f, "Other"));
  setVariable("Application.identity", nullptr);
}

TEST(FileFilter, ExcludeModeRefusesUnwantedItemsAndLetsTheRestPass) {
  // With the variable at "X", include="X" makes the item wanted and exclude="X" makes it unwanted;
  // with "Y" it is the other way round. An unset variable acts like a value that equals neither
  // text.
  struct Case {
    const char* variable;  // null: unset
    bool excludedWithInclude;
    bool excludedWithExclude;
  } cases[] = {
      {"X", false, true},
      {"Y", true, false},
      {nullptr, true, false},
  };
  for (const Case& c : cases) {
    setVariable("Application.identity", c.variable);
    bool loaded = false;
    // Without a filtermode attribute the filter excludes: unwanted items are refused and names
    // without an item pass. "Temp*" has no key and no texts, so it is unwanted whatever the
    // variable is.
    auto f = loadFilter(
        "<FileFilter>"
        "<FileFilter.Folder name=\"Temp*\"/>"
        "<FileFilter.File name=\"inc.dll\" key=\"Application.identity\" include=\"X\"/>"
        "<FileFilter.File name=\"exc.dll\" key=\"Application.identity\" exclude=\"X\"/>"
        "</FileFilter>",
        &loaded);
    ASSERT_TRUE(loaded);
    // The star may stand for no characters at all, so "Temp" itself is covered as well as
    // "Temporary".
    EXPECT_FALSE(folder(*f, "Temp"));
    EXPECT_FALSE(folder(*f, "Temporary"));
    EXPECT_TRUE(folder(*f, "Plugins"));
    EXPECT_TRUE(file(*f, "Temp"));  // folder items leave files alone
    EXPECT_EQ(file(*f, "inc.dll"), !c.excludedWithInclude) << (c.variable ? c.variable : "unset");
    EXPECT_EQ(file(*f, "exc.dll"), !c.excludedWithExclude) << (c.variable ? c.variable : "unset");
  }
  setVariable("Application.identity", nullptr);

  // An element of another class ends the items; unknown elements are dropped.
  auto stops = loadFilter(
      "<FileFilter>"
      "<FileFilter.File name=\"one\"/><NoSuchClass/><FileFilter.File name=\"two\"/>"
      "<Attributes/><FileFilter.File name=\"three\"/>"
      "</FileFilter>");
  // "one" and "two" are refused, so the unknown element between them did not stop the reading.
  // Attributes is a known class but no filter item and ends the list, so "three" never became an
  // item and passes.
  EXPECT_FALSE(file(*stops, "one"));
  EXPECT_FALSE(file(*stops, "two"));
  EXPECT_TRUE(file(*stops, "three"));

  // An empty filter lets everything pass; a missing or broken file leaves it so.
  bool brokenLoaded = false;
  // The text breaks off inside the item's tag. The load fails and no half-read item stays behind,
  // so "x" still passes.
  auto broken = loadFilter("<FileFilter><FileFilter.File name=\"x\"", &brokenLoaded);
  EXPECT_FALSE(brokenLoaded);
  EXPECT_TRUE(file(*broken, "x"));
  bool wrongRootLoaded = false;
  auto wrongRoot = loadFilter("<Other/>", &wrongRootLoaded);
  EXPECT_FALSE(wrongRootLoaded);
  FileFilter empty;
  Url missing;
  missing.fromPosixPath((xmlTestFolder() + "/no/such/pluginfilter.xml").c_str(), UrlType::File);
  EXPECT_FALSE(empty.loadFromFile(missing));
  EXPECT_TRUE(empty.matches(missing));
}

TEST(StorableObject, SavesAndLoadsItselfAsAFileAndThroughScripting) {
  std::string path = xmlTestFolder() + "/storable/pluginfilter.xml";
  std::filesystem::create_directories(xmlTestFolder() + "/storable");
  Url url;
  url.fromPosixPath(path.c_str(), UrlType::File);

  // A filter saves as an empty "FileFilter" element.
  FileFilter filter;
  Message save{CString("saveToFile"), Variant().setObject(static_cast<IUrl*>(&url))};
  Variant result;
  ASSERT_TRUE(filter.invokeMethod(result, save));
  // The true above means that the method is known; the success of the save is this 1, and a failed
  // one gives 0.
  EXPECT_EQ(result.asInt64(), 1);
  EXPECT_NE(readWholeFile(path).find("<FileFilter/>"), std::string::npos);

  // A text instead of a url: false, nothing touched.
  std::filesystem::remove(path);
  Message byText{CString("saveToFile"), Variant(String(path.c_str()))};
  ASSERT_TRUE(filter.invokeMethod(result, byText));
  EXPECT_EQ(result.asInt64(), 0);
  EXPECT_FALSE(std::filesystem::exists(path));

  // Loading a file whose root element names another class fails.
  writeWholeFile(path, "<Settings/>");
  Message load{CString("loadFromFile"), Variant().setObject(static_cast<IUrl*>(&url))};
  ASSERT_TRUE(filter.invokeMethod(result, load));
  EXPECT_EQ(result.asInt64(), 0);
  // The same load message is sent again after the content has changed, so the differing answers
  // come from the file alone.
  writeWholeFile(
      path, "<FileFilter filtermode=\"include\"><FileFilter.File name=\"a\" key=\"k\" exclude=\"z\"/></FileFilter>");
  ASSERT_TRUE(filter.invokeMethod(result, load));
  EXPECT_EQ(result.asInt64(), 1);
  EXPECT_EQ(filter.getFilterMode(), FileFilter::kIncludeMode);

  // Unknown methods are not handled and leave the result alone.
  Message unknown{CString("saveAs")};
  // A marker value, to show that an unknown method does not write to the result.
  result = int64_t(7);
  EXPECT_FALSE(filter.invokeMethod(result, unknown));
  EXPECT_EQ(result.asInt64(), 7);

  // The interfaces a filter answers.
  auto asFilter = queryReference<IFileFilter>(filter.asUnknown());
  auto asStorable = queryReference<IStorable>(filter.asUnknown());
  ASSERT_TRUE(asFilter && asStorable);
  FileType type;
  EXPECT_TRUE(asStorable->getFileType(type));
  EXPECT_EQ(toUtf8(type.extension), "xml");
  asFilter.reset();
  asStorable.reset();

  // A save that fails keeps the file that was there, whole.
  HalfSaved object;
  object.generation = 1;
  ASSERT_TRUE(object.saveToFile(url));
  const std::string first = readWholeFile(path);
  EXPECT_NE(first.find("<HalfSaved generation=\"1\"/>"), std::string::npos) << first;
  // From here the save fails after it has written generation 2 into its attributes. The file must
  // still hold generation 1 byte for byte, and no temporary file may be left beside it.
  object.generation = 2;
  object.failSave = true;
  EXPECT_FALSE(object.saveToFile(url));
  EXPECT_EQ(readWholeFile(path), first);
  EXPECT_EQ(countTemporaries(xmlTestFolder() + "/storable"), 0);
  std::filesystem::remove_all(xmlTestFolder() + "/storable");
}

TEST(PackageInfo, KeepsAttributesInArchivesAndFindsResourcesById) {
  auto info = makeObject<PackageInfo>();
  // An unknown id and a null id both give null.
  EXPECT_EQ(info->findResource("icon"), nullptr);
  EXPECT_EQ(info->findResource(nullptr), nullptr);
  auto first = makeObject<XmlTestShape>(1, "first");
  auto second = makeObject<XmlTestShape>(2, "second");
  // Both resources carry the id "icon". The lookup below returns the object of the one added
  // first.
  auto* r1 = new PackageResource(CString("icon"), String("one"));
  auto* r2 = new PackageResource(CString("icon"), String("two"));
  r1->setObject(first->asUnknown());
  r2->setObject(second->asUnknown());
  // The info takes over the resource created with new; the test does not release it.
  ASSERT_TRUE(info->addResource(r1));
  ASSERT_TRUE(info->addResource(r2));
  EXPECT_EQ(info->findResource("icon"), first->asUnknown());
  EXPECT_EQ(info->findResource("other"), nullptr);
  info->setString("title", String("Firmware 1.2"));
  info->setInt64("build", 42);

  auto asInfo = queryReference<IPackageInfo>(info->asUnknown());
  ASSERT_NE(asInfo, nullptr);
  asInfo.reset();

  auto out = memoryStream();
  {
    XmlArchive archive(out.get());
    ASSERT_TRUE(archive.saveObject(CString("PackageInfo"), *info));
  }
  PackageInfo back;
  auto in = memoryStream(textOf(*out));
  XmlArchive archive(in.get());
  // The archive has to be told which classes it may create for the elements it meets.
  archive.setObjectClasses({&Attribute::kClassInfo});  // the records of its attributes
  ASSERT_TRUE(archive.loadObject(CString("PackageInfo"), back));
  EXPECT_EQ(toUtf8(back.getString(CString("title"))), "Firmware 1.2");
  EXPECT_EQ(back.getInt64("build"), 42);
  // Resources are not part of the saved form, so an info read back has its attributes but an empty
  // resource list.
  EXPECT_EQ(back.getResources().count(), 0);

  auto* copy = static_cast<PackageInfo*>(info->clone());
  EXPECT_EQ(copy->findResource("icon"), first->asUnknown());  // clones share the object
  // The clone has resource entries of its own that point to the same object, which is why the
  // lookup still works after the original is released.
  EXPECT_NE(copy->getResources().at(0), info->getResources().at(0));
  info.reset();
  EXPECT_EQ(copy->findResource("icon"), first->asUnknown());
  copy->release();
}
