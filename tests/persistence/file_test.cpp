/*
 * Checks file objects, file descriptors and name patterns, partly against real files and partly on
 * names alone. The file tests build a folder of their own below the shared test folder, wrap its
 * paths in urls and drive the file object directly or through messages. In a message call the
 * return value tells whether the method name was known, while the outcome of the operation arrives
 * in the result. The descriptor and pattern tests run tables of cases and need no files on disk.
 */
#include "persistence/files/file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "persistence/files/filedescriptor.h"
#include "persistence/files/filenamefilter.h"
#include "persistence/files/wildcardpattern.h"
#include "platform/system/files/filelibrary.h"
#include "tests/support/filetestfolder.h"

namespace fs = std::filesystem;

namespace {

// Copies by length rather than up to a terminator, and gives a type that the test macros can
// compare with u"" literals.
std::u16string text(const String& v) { return std::u16string(v.data(), static_cast<size_t>(v.length())); }

// Deletes whatever an earlier run left under the name before making the folder anew, so two tests
// must not share a name.
std::string freshFolder(const char* name) {
  std::string p = FileTestFolder::path() + "/" + name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// The url's type is what tells a file from a folder later on, whatever lies on disk.
// RemoveModesForFoldersAndFiles relies on that default of File.
Url urlOf(const std::string& posix, int32_t type = UrlType::File) {
  Url u;
  u.fromPosixPath(posix.c_str(), type);
  return u;
}

// Returns whether the object knows the method. Success or failure of the operation itself is in
// result, so the tests check both.
bool call(Object& o, Message& m, Variant& result) { return o.invokeMethod(result, m); }

}  // namespace

TEST(File, PathPropertyCopiesInBothDirections) {
  File f(urlOf("/x/a.txt"));
  Variant v1, v2;
  ASSERT_TRUE(f.getProperty(v1, "path"));
  ASSERT_TRUE(f.getProperty(v2, "path"));
  Url* u1 = unknownCast<Url>(v1.asObject());
  Url* u2 = unknownCast<Url>(v2.asObject());
  ASSERT_NE(u1, nullptr);
  ASSERT_NE(u2, nullptr);
  EXPECT_NE(u1, u2);
  EXPECT_EQ(u1->getRetainCount(), 1);  // the Variant holds the only reference
  EXPECT_TRUE(u1->isEqualUrl(*u2, true));
  // Changes one of the two urls handed out. The file's own url still equals the other one, so each
  // read of the property gave a separate copy.
  u1->descend(String(u"changed"), UrlType::File);
  EXPECT_TRUE(f.getUrl().isEqualUrl(*u2, true));

  Url target = urlOf("/y/b.txt");
  Variant obj;
  obj.setObject(static_cast<IObject*>(&target));
  ASSERT_TRUE(f.setProperty("path", obj));
  EXPECT_TRUE(f.getUrl().isEqualUrl(target, true));
  // A number is no url. The property name is known, so the call still returns true, but the file
  // is left with an empty path.
  ASSERT_TRUE(f.setProperty("path", Variant(5)));
  EXPECT_TRUE(f.getUrl().isEmpty());
  EXPECT_FALSE(f.setProperty("size", Variant(5)));
}

TEST(File, ScriptedOperationsInATemporaryFolder) {
  std::string dir = freshFolder("file");
  // The unnamed stream is closed at the end of the statement, so the content is on disk before the
  // file object is used.
  std::ofstream(dir + "/a.txt") << "A";
  File f(urlOf(dir + "/a.txt"));
  Variant result;

  Message exists("exists");
  ASSERT_TRUE(call(f, exists, result));
  EXPECT_TRUE(result.asBool());

  // A refused rename keeps the path.
  Message renameBad("rename", Variant("../escape.txt"));
  // Handled but refused: the call returns true and the result is false, because the new name would
  // lead out of the folder.
  ASSERT_TRUE(call(f, renameBad, result));
  EXPECT_FALSE(result.asBool());
  EXPECT_TRUE(f.getUrl().isEqualUrl(urlOf(dir + "/a.txt"), false));
  // The UTF-16 character U+00E4 has to arrive on disk as the two UTF-8 bytes c3 a4, which the next
  // checks look for.
  Message rename("rename", Variant(String(u"b\u00e4.txt")));
  ASSERT_TRUE(call(f, rename, result));
  EXPECT_TRUE(result.asBool());
  EXPECT_TRUE(fs::exists(fs::u8path(dir + "/b\xc3\xa4.txt")));
  EXPECT_TRUE(f.getUrl().isEqualUrl(urlOf(dir + "/b\xc3\xa4.txt"), false));

  // copyTo keeps the path; moveTo follows the destination.
  Url copyUrl = urlOf(dir + "/copy.txt");
  Variant copyArg;
  copyArg.setObject(static_cast<IObject*>(&copyUrl));
  Message copy("copyTo", copyArg);
  ASSERT_TRUE(call(f, copy, result));
  EXPECT_TRUE(result.asBool());
  EXPECT_TRUE(fs::exists(dir + "/copy.txt"));
  EXPECT_TRUE(f.getUrl().isEqualUrl(urlOf(dir + "/b\xc3\xa4.txt"), false));

  Message moveText("moveTo", Variant("/tmp/elsewhere.txt"));  // a text is no url
  ASSERT_TRUE(call(f, moveText, result));
  EXPECT_FALSE(result.asBool());
  Url movedUrl = urlOf(dir + "/moved.txt");
  Variant moveArg;
  moveArg.setObject(static_cast<IObject*>(&movedUrl));
  Message move("moveTo", moveArg);
  ASSERT_TRUE(call(f, move, result));
  EXPECT_TRUE(result.asBool());
  EXPECT_TRUE(f.getUrl().isEqualUrl(movedUrl, false));
  EXPECT_FALSE(fs::exists(fs::u8path(dir + "/b\xc3\xa4.txt")));

  Message remove("remove");
  ASSERT_TRUE(call(f, remove, result));
  EXPECT_TRUE(result.asBool());
  EXPECT_FALSE(fs::exists(dir + "/moved.txt"));
  // Sends the message from the top again; the file object still exists after the removal and now
  // answers false.
  ASSERT_TRUE(call(f, exists, result));
  EXPECT_FALSE(result.asBool());

  Message unknown("truncate");
  EXPECT_FALSE(call(f, unknown, result));
}

TEST(File, RemoveModesForFoldersAndFiles) {
  std::string dir = freshFolder("removal");
  // Two filled folders are prepared because a successful recursive removal uses one up.
  fs::create_directories(dir + "/full/inner");
  std::ofstream(dir + "/full/inner/x.txt") << "x";
  fs::create_directories(dir + "/full2/inner");

  // Two arguments, second false: not recursive, so a full folder stays.
  File folder(urlOf(dir + "/full", UrlType::Folder));
  // The first argument is the number of arguments given and the last one asks for recursion.
  // Without recursion the folder is refused and its content stays.
  EXPECT_FALSE(folder.remove(2, true, false));
  EXPECT_TRUE(fs::exists(dir + "/full/inner/x.txt"));
  // No arguments on a folder: mode 3, recursive.
  Variant result;
  Message remove("remove");
  ASSERT_TRUE(call(folder, remove, result));
  EXPECT_TRUE(result.asBool());
  EXPECT_FALSE(fs::exists(dir + "/full"));
  File second(urlOf(dir + "/full2", UrlType::Folder));
  // The recursive flag is enough by itself. "full2" holds just an empty folder, but that already
  // makes it non-empty.
  EXPECT_TRUE(second.remove(2, false, true));
  EXPECT_FALSE(fs::exists(dir + "/full2"));
  // A file url never removes a folder.
  fs::create_directories(dir + "/dir");
  // The url is of type File although a folder lies at the path, and the url's type decides.
  File asFile(urlOf(dir + "/dir"));
  EXPECT_FALSE(asFile.remove(0, false, false));
  EXPECT_TRUE(fs::exists(dir + "/dir"));
}

TEST(FileDescriptor, TitlesAndTypes) {
  // Registered under the extension "settings". The first case below asks for "Settings" and gets
  // the lower-case extension and the description of this record, so the lookup ignores case.
  FileTypeInfo settings{"Settings", "settings", "application/xml", 0, 0};
  GetFileTypeRegistry()->registerFileType(settings);
  // The title ends before the last dot, so "archive.tar.gz" gives "archive.tar" and the extension
  // "gz". A leading dot does not cut the title, yet ".profile" still has the type "profile". With
  // no dot, or nothing after it, there is no type.
  struct Case {
    const char16_t* name;
    const char16_t* title;
    bool hasType;
    const char16_t* extension;
    const char16_t* description;
  } cases[] = {
      {u"Dovrin.Settings", u"Dovrin", true, u"settings", u"Settings"},  // the registered record
      {u".profile", u".profile", true, u"profile", u""},
      {u"README", u"README", false, u"", u""},
      {u"archive.tar.gz", u"archive.tar", true, u"gz", u""},
      {u"trailing.", u"trailing", false, u"", u""},
  };
  for (const Case& c : cases) {
    FileDescriptor d{String(c.name)};
    String title;
    EXPECT_TRUE(d.getTitle(title));
    EXPECT_EQ(text(title), c.title);
    FileType t;
    // A marker: where getFileType returns false, the record passed in has to come back unchanged.
    t.description = String(u"untouched");
    // On failure the length of the name is printed to tell the cases apart, since a UTF-16 string
    // has no stream output.
    EXPECT_EQ(d.getFileType(t), c.hasType) << text(String(c.name)).size();
    if (c.hasType) {
      EXPECT_EQ(text(t.extension), c.extension);
      EXPECT_EQ(text(t.description), c.description);
    } else {
      EXPECT_EQ(text(t.description), u"untouched");
    }
  }
  FileDescriptor empty;
  String title;
  EXPECT_FALSE(empty.getTitle(title));
  EXPECT_FALSE(empty.getReserved(nullptr));
  auto i = queryReference<IFileDescriptor>(empty.asUnknown());
  ASSERT_NE(i, nullptr);
}

// Patterns that make a backtracking matcher try every way of placing their
// stars cost a linear matcher no more than one look at each character.
TEST(WildcardPattern, LooksAtEachCharacterOfTheNameAtMostTwice) {
  struct Case {
    const char16_t* pattern;
    std::u16string name;
    bool matches;
  } cases[] = {
      {u"*a*a*a*a*a*b", std::u16string(20000, u'a'), false},
      {u"*a*a*a*a*a*b*", std::u16string(20000, u'a'), false},
      {u"*a*a*a*a*a*b", std::u16string(20000, u'a') + u"b", true},
      {u"*aaaaaaaaab*", std::u16string(20000, u'a'), false},
      {u"*ab*ab*ab*ab*c", std::u16string(10000, u'a') + std::u16string(10000, u'b'), false},
      {u"x*", u"x" + std::u16string(20000, u'y'), true},
  };
  for (const Case& c : cases) {
    WildcardPattern pattern{String(c.pattern)};
    // matches() reports its effort through this pointer. For a name of 20000 characters at most
    // 40000 steps are allowed, whatever the pattern.
    int64_t steps = 0;
    const String name(c.name.data(), static_cast<int32_t>(c.name.size()));
    EXPECT_EQ(pattern.matches(name, &steps), c.matches) << toUtf8(String(c.pattern));
    EXPECT_LE(steps, 2 * static_cast<int64_t>(c.name.size())) << toUtf8(String(c.pattern));
  }
}

TEST(FileNameFilter, PlainAndWildcardPatterns) {
  // Without a star the pattern is searched for anywhere in the name; with one it has to cover the
  // whole name. Case is ignored in both. For "*aab*" against "aaab" the search has matched "aa"
  // when the third "a" fails to be "b"; it must keep the last two characters as a new start
  // instead of beginning afresh.
  struct Case {
    const char16_t* pattern;
    bool wildcard;
    const char16_t* name;
    bool matches;
  } cases[] = {
      {u".xml", false, u"Filter.XML.bak", true},
      {u".xml", false, u"filterxml", false},
      {u"*.xml", true, u"pluginfilter.XML", true},
      {u"*.xml", true, u"pluginfilter.xml.bak", false},
      {u"*.xml", true, u"pluginfilterxml", false},
      {u"lib*.so", true, u"libzel.so", true},
      {u"lib*.so", true, u"mylibzel.so", false},
      {u"(x*", true, u"(xyz", true},
      {u"a{*", true, u"A{B", true},  // every character but "*" stands for itself
      {u"a{*", true, u"xa{*y", false},
      {u"a?*", true, u"a?z", true},
      {u"a?*", true, u"abz", false},
      {u"[ab]*.$", true, u"[AB]x.$", true},
      {u"*", true, u"", true},
      {u"**", true, u"anything", true},
      {u"a*b*c", true, u"abc", true},
      {u"a*b*c", true, u"aXbYbZc", true},
      {u"a*b*c", true, u"acb", false},
      {u"ab*ba", true, u"aba", false},  // the ends may not share a character
      {u"ab*ba", true, u"abba", true},
      {u"*aab*", true, u"aaab", true},  // a search that must step back
      {u"*abab*c", true, u"ababaabababc", true},
  };
  for (const Case& c : cases) {
    ObjectReference<IFileNameFilter> f = FileNameFilter::create(Url(), String(c.pattern));
    ASSERT_NE(f, nullptr);
    const std::string where = toUtf8(String(c.pattern)) + " / " + toUtf8(String(c.name));
    // create() returns the interface, so the class is needed to ask for isWildcard().
    EXPECT_EQ(static_cast<FileNameFilter*>(f.get())->isWildcard(), c.wildcard) << where;
    EXPECT_EQ(f->matches(String(c.name)), c.matches) << where;
    EXPECT_EQ(f->getPattern(), String(c.pattern));
    EXPECT_TRUE(f->getFolder().isEmpty());
    EXPECT_EQ(f->getOptions(), 0u);
    EXPECT_EQ(f->getReserved(), 0u);
  }
}
