/*
 * Checks how url text is taken apart into protocol, host, path, type and parameters, how these are
 * changed, and how they are written back as url text, native path or POSIX path. The local helpers
 * carry the data: parse builds a url, urlText writes it out and param reads one decoded query
 * value. A path is held without the "/" that separates it from the host, and a closing "/" is
 * normally held as the folder type, so many cases compare both path and type. The file type test
 * adds an entry to the program-wide registry; the other tests work on urls of their own.
 */
#include "persistence/urls/url.h"

#include <gtest/gtest.h>

#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/storage/storage.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "platform/system/files/filelibrary.h"

namespace {

std::u16string text(const String& v) { return std::u16string(v.data(), static_cast<size_t>(v.length())); }

// Passing false leaves out the "?" and the query, for checks where parameters from an earlier step
// are still in the url.
std::u16string urlText(const IUrl& u, bool withParameters = true) {
  String out;
  u.getUrl(out, withParameters);
  return text(out);
}

Url parse(const char16_t* t, int32_t type = UrlType::FromText) {
  Url u;
  u.setUrl(String(t), type);
  return u;
}

std::u16string param(const IUrl& u, const char16_t* key) {
  IString* v = u.getParameters().lookupValue(*String(key).getText());
  return v ? text(String(v)) : u"<none>";
}

}  // namespace

TEST(Url, ParsesAndWritesTextForms) {
  // type is what setUrl is given and resultType what the url ends up with: 0 takes the type from
  // the text, 1 is a file and 2 a folder.
  struct Case {
    const char16_t* in;
    int32_t type;
    const char16_t* protocol;
    // In a text without a protocol the first segment is the host: "a/b/c" gives host "a" and path
    // "b/c", and is written as "://a/b/c".
    const char16_t* host;
    const char16_t* path;
    int32_t resultType;
    const char16_t* out;
  } cases[] = {
      {u"resource:///commands.xml", 0, u"resource", u"", u"commands.xml", 1, u"resource:///commands.xml"},
      {u"file:///home/a/", 0, u"file", u"", u"home/a", 2, u"file:///home/a/"},
      {u"file:///", 0, u"file", u"", u"", 1, u"file:///"},
      {u"file:////", 0, u"file", u"", u"/", 2, u"file:////"},
      {u"file:///C:/a/b.txt", 1, u"file", u"", u"C:/a/b.txt", 1, u"file:///C:/a/b.txt"},
      {u"http://host/p/q", 2, u"http", u"host", u"p/q", 2, u"http://host/p/q/"},
      {u"a/b/c", 1, u"", u"a", u"b/c", 1, u"://a/b/c"},
      {u"hostonly", 1, u"", u"hostonly", u"", 1, u"://hostonly/"},
      {u"", 1, u"", u"", u"", 1, u":///"},
      {u"file:///a\u00e9/\U0001F50A.txt", 0, u"file", u"", u"a\u00e9/\U0001F50A.txt", 1,
       u"file:///a\u00e9/\U0001F50A.txt"},
  };
  for (const Case& c : cases) {
    Url u = parse(c.in, c.type);
    // A failure here names its case by the length of the input in UTF-16 units, 24 for the first
    // row.
    EXPECT_EQ(text(u.getProtocol()), c.protocol) << text(String(c.in)).size();
    EXPECT_EQ(text(u.getHost()), c.host);
    EXPECT_EQ(text(u.getPath()), c.path);
    EXPECT_EQ(u.getType(), c.resultType);
    EXPECT_EQ(urlText(u), c.out);
    // The written form parses back to an equal url.
    Url back = parse(urlText(u).c_str(), UrlType::FromText);
    // Only rows that end as a file with a path are held to this; folders and the bare host are
    // passed over.
    if (c.resultType == UrlType::File && !u.getPath().isEmpty()) {
      EXPECT_TRUE(back.isEqualUrl(u, true));
    }
  }
  Url empty;
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_EQ(empty.getType(), UrlType::File);
}

TEST(Url, QueryParametersRoundTripAndPersistWithoutQuery) {
  Url u = parse(u"file:///x/y.txt?a=1&b");
  EXPECT_EQ(text(u.getPath()), u"x/y.txt");
  EXPECT_EQ(param(u, u"a"), u"1");
  // A key without "=" is present with an empty value, and is written back without "=".
  EXPECT_EQ(param(u, u"b"), u"");
  EXPECT_EQ(urlText(u), u"file:///x/y.txt?a=1&b");
  EXPECT_EQ(urlText(u, false), u"file:///x/y.txt");

  // A text without "?" leaves the earlier parameters in place; with one they
  // are replaced.
  u.setUrl(String(u"file:///other"), UrlType::File);
  EXPECT_EQ(param(u, u"a"), u"1");
  u.setUrl(String(u"file:///other?c=%C3%A9%20x"), UrlType::File);
  EXPECT_EQ(param(u, u"a"), u"<none>");
  // Parameters are held decoded: %C3%A9 is the UTF-8 form of one character and %20 a space.
  // Writing the url encodes them again.
  EXPECT_EQ(param(u, u"c"), u"\u00e9 x");
  EXPECT_EQ(urlText(u), u"file:///other?c=%C3%A9%20x");

  // Copies carry the parameters; parameters count in equality only when asked.
  Url copy(u);
  EXPECT_TRUE(copy.isEqualUrl(u, true));
  // This changes the copy alone; u keeps its own parameters, which is why the two now differ.
  copy.setParameterString(String(u"c=other"));
  EXPECT_FALSE(copy.isEqualUrl(u, true));
  EXPECT_TRUE(copy.isEqualUrl(u, false));
  // equals counts the parameters too, like isEqualUrl with true.
  EXPECT_FALSE(copy.equals(u));
}

TEST(Url, NamesExtensionsAndFolders) {
  Url u = parse(u"file:///a/b/Report.Final.TXT");
  String out;
  u.getName(out, true);
  EXPECT_EQ(text(out), u"Report.Final.TXT");
  u.getName(out, false);
  EXPECT_EQ(text(out), u"Report.Final");
  // The last "." alone separates the extension. It is handed out in lower case, while the path
  // keeps "TXT".
  EXPECT_TRUE(u.getExtension(out));
  EXPECT_EQ(text(out), u"txt");
  u.getFolderPath(out);
  EXPECT_EQ(text(out), u"a/b");

  Url dotfile = parse(u"file:///h/.profile");
  dotfile.getName(out, false);
  // The only "." is the first character, so nothing is left of the name once the extension is
  // taken off.
  EXPECT_TRUE(out.isEmpty());

  Url noext = parse(u"file:///h/README");
  EXPECT_FALSE(noext.getExtension(out));
  noext.getFolderPath(out);
  EXPECT_EQ(text(out), u"h");
  Url top = parse(u"file:///README");
  top.getFolderPath(out);
  // A file at the top has an empty folder path, not "/".
  EXPECT_TRUE(out.isEmpty());

  // setExtension: unchanged when already there (ignoring case), else replaced
  // or appended.
  u.setExtension(String(u"txt"), false);
  EXPECT_EQ(text(u.getPath()), u"a/b/Report.Final.TXT");
  // true replaces the last extension and false appends: "TXT" turns into "xml" in place, and "bak"
  // then goes behind it as "xml.bak".
  u.setExtension(String(u"xml"), true);
  EXPECT_EQ(text(u.getPath()), u"a/b/Report.Final.xml");
  u.setExtension(String(u"bak"), false);
  EXPECT_EQ(text(u.getPath()), u"a/b/Report.Final.xml.bak");
  Url dotted = parse(u"file:///v1.2/name");
  dotted.setExtension(String(u"x"), true);  // the "." of a folder is not an extension
  EXPECT_EQ(text(dotted.getPath()), u"v1.2/name.x");

  // Only the last segment is exchanged; the folders "a/b" stay.
  u.setName(String(u"New.venue"), UrlType::File);
  EXPECT_EQ(text(u.getPath()), u"a/b/New.venue");
  u.setPath(String(u"z/"), UrlType::FromText);
  // The closing "/" has moved from the path into the folder type.
  EXPECT_EQ(text(u.getPath()), u"z");
  EXPECT_TRUE(u.isFolder());
}

TEST(Url, AscendDescendAndRoots) {
  for (const char16_t* root : {u"C:", u"C:/", u"/"}) {
    Url u;
    u.setPath(String(root), UrlType::Folder);
    EXPECT_TRUE(u.isRootPath());
    String before = u.getPath();
    // A refused ascend must leave the path as it was, so a loop that climbs until false ends at
    // the root.
    EXPECT_FALSE(u.ascend()) << text(String(root)).size();
    EXPECT_EQ(u.getPath(), before);
  }
  Url empty;
  EXPECT_FALSE(empty.ascend());

  Url one = parse(u"file:///a", UrlType::File);
  // A single segment can still be left: the path becomes empty and the file becomes a folder.
  EXPECT_TRUE(one.ascend());
  EXPECT_TRUE(one.getPath().isEmpty());
  EXPECT_EQ(one.getType(), UrlType::Folder);

  Url u = parse(u"file:///a/b/c.txt");
  EXPECT_TRUE(u.ascend());
  EXPECT_EQ(text(u.getPath()), u"a/b");
  EXPECT_TRUE(u.isFolder());
  u.descend(String(u"d"), UrlType::Folder);
  u.descend(String(u"e.txt"), UrlType::File);
  EXPECT_EQ(text(u.getPath()), u"a/b/d/e.txt");
  EXPECT_EQ(u.getType(), UrlType::File);
  // descend does not ask whether the url is a folder: the file "e.txt" simply becomes a segment
  // above "f".
  u.descend(String(u"f/"), UrlType::FromText);
  EXPECT_EQ(text(u.getPath()), u"a/b/d/e.txt/f");
  EXPECT_TRUE(u.isFolder());
  // An unknown type argument leaves type and path alone.
  u.descend(String(u"g/"), 7);
  // The segment was appended as given, with its "/" still in the path, where FromText took the "/"
  // off "f/".
  EXPECT_EQ(text(u.getPath()), u"a/b/d/e.txt/f/g/");
  EXPECT_TRUE(u.isFolder());
}

TEST(Url, RelativeAbsoluteAndNormalize) {
  Url base = parse(u"file:///a/", UrlType::FromText);
  Url u = parse(u"file:///a/b/c.txt");
  EXPECT_TRUE(u.makeRelative(base));
  // What lies below the base remains, with "./" in front to mark it as relative.
  EXPECT_EQ(text(u.getPath()), u"./b/c.txt");
  EXPECT_TRUE(u.isRelative());
  EXPECT_TRUE(u.getHost().isEmpty());

  Url same = parse(u"file:///a/b/c.txt");
  Url itself = parse(u"file:///a/b/c.txt");
  EXPECT_TRUE(same.makeRelative(itself));
  // A url relative to itself is ".", not an empty path.
  EXPECT_EQ(text(same.getPath()), u".");

  Url other = parse(u"file:///z/c.txt");
  // "z/c.txt" does not lie below "a", so the call fails and the path stays whole. A base with
  // another protocol fails as well.
  EXPECT_FALSE(other.makeRelative(base));
  EXPECT_EQ(text(other.getPath()), u"z/c.txt");
  Url foreign = parse(u"resource:///a/b");
  EXPECT_FALSE(foreign.makeRelative(base));

  Url folder = parse(u"file:///x/y/", UrlType::FromText);
  Url rel;
  rel.setPath(String(u"../q/./r.txt"), UrlType::File);
  // "../q/./r.txt" is put behind "x/y". The ".." then takes away "y" and the "." drops out,
  // leaving "x/q/r.txt". The protocol comes from the folder, since rel has none.
  EXPECT_TRUE(rel.makeAbsolute(folder));
  EXPECT_EQ(urlText(rel), u"file:///x/q/r.txt");
  EXPECT_EQ(rel.getType(), UrlType::File);

  Url n;
  n.setUrl(String(u"file:///a/b/../c?k=v"), UrlType::File);
  n.normalize(1);
  EXPECT_EQ(text(n.getPath()), u"a/c");
  EXPECT_EQ(n.getType(), UrlType::File);
  EXPECT_EQ(param(n, u"k"), u"v");  // the query survives normalising the path
  // Dots count only when they are a whole segment; "b..c" merely contains them.
  Url plain = parse(u"file:///a/b..c/d");
  plain.normalize(1);
  EXPECT_EQ(text(plain.getPath()), u"a/b..c/d");
  Url dots = parse(u"file:///a/./b/./c/");
  // With 0 the dot segments stay; it takes 1 to resolve them.
  dots.normalize(0);
  EXPECT_EQ(text(dots.getPath()), u"a/./b/./c");
  dots.normalize(1);
  EXPECT_EQ(text(dots.getPath()), u"a/b/c");
  EXPECT_TRUE(dots.isFolder());

  // A relative path stays relative: on this platform a path without "./" or
  // "../" in front is an absolute one.
  struct Case {
    const char16_t* path;
    // A ".." cancels a named segment before it, and one with nothing to cancel stays. In
    // "../a/../../b" the second ".." removes "a" and the third is kept, which gives "../../b".
    const char16_t* normalized;
  } relatives[] = {
      {u"./a/../b", u"./b"}, {u"./a/./b", u"./a/b"}, {u"../a/../../b", u"../../b"},
      {u"./a/..", u"."},     {u"../x/..", u".."},
  };
  for (const Case& c : relatives) {
    Url r;
    r.setPath(String(c.path), UrlType::File);
    r.normalize(1);
    EXPECT_EQ(text(r.getPath()), c.normalized) << text(String(c.path)).size();
    EXPECT_TRUE(r.isRelative());
  }
}

// Saving writes the text and loading reads it: a url must come back the
// same however often that happens, trailing slashes included.
TEST(Url, ATextRoundTripsUnchanged) {
  struct Case {
    const char16_t* text;
    int32_t type;
    // The path after one closing "/" has been taken off, so "a/b///" is held as "a/b//". A path of
    // "/" alone is kept whole.
    const char16_t* path;
  } cases[] = {
      {u"file:///a//", UrlType::File, u"a/"},
      {u"file:///a//", UrlType::FromText, u"a/"},
      {u"file:///a//", UrlType::Folder, u"a/"},
      {u"file:///a/b///", UrlType::File, u"a/b//"},
      {u"file:///a", UrlType::File, u"a"},
      {u"file:///a/", UrlType::FromText, u"a"},
      {u"file:////", UrlType::FromText, u"/"},
      {u"file:///", UrlType::File, u""},
      {u"http://host/p//?k=v", UrlType::File, u"p/"},
  };
  for (const Case& c : cases) {
    const std::string where = toUtf8(String(c.text)) + " type " + std::to_string(c.type);
    Url u = parse(c.text, c.type);
    EXPECT_EQ(text(u.getPath()), c.path) << where;
    EXPECT_EQ(urlText(u), c.text) << where;
    // c.type is only what was asked for, so the type that must survive is read from the parsed
    // url.
    const int32_t type = u.getType();
    for (int round = 0; round < 3; ++round) {
      // Each round gets a fresh list, so load cannot pick up attributes of an earlier save.
      auto list = makeObject<Attributes>();
      Storage out(*list);
      ASSERT_TRUE(u.save(out));
      Url back;
      ASSERT_TRUE(back.load(Storage(*list)));
      EXPECT_EQ(text(back.getPath()), c.path) << where << " round " << round;
      EXPECT_EQ(back.getType(), type) << where << " round " << round;
      EXPECT_EQ(urlText(back), c.text) << where << " round " << round;
      // The next round starts from this result, so a "/" lost or gained in each round would add
      // up.
      u = back;
    }
  }
}

// Normalising resolves every "." and ".." (a trailing one too), keeps a path
// of only ".." a folder, and changes nothing when done a second time.
TEST(Url, NormalizeResolvesEveryDotSegmentOnce) {
  struct Case {
    const char16_t* path;
    int32_t type;
    // Surplus ".." stop at the top of an absolute path: "a/../.." becomes empty and "C:/a/../.."
    // stays at "C:". A path that begins with ".." keeps them, as they lead out of a folder not yet
    // known.
    const char16_t* normalized;
    // A path that ends in a dot segment names a folder, whatever type was given: "a/b/.." set as a
    // file becomes the folder "a".
    int32_t resultType;
  } cases[] = {
      {u"a/b/..", UrlType::File, u"a", UrlType::Folder},
      {u"a/b/.", UrlType::File, u"a/b", UrlType::Folder},
      {u"a/./b", UrlType::File, u"a/b", UrlType::File},
      {u"a/b/../c", UrlType::Folder, u"a/c", UrlType::Folder},
      {u"a/../..", UrlType::File, u"", UrlType::Folder},
      {u"../..", UrlType::Folder, u"../..", UrlType::Folder},
      {u"../../x", UrlType::File, u"../../x", UrlType::File},
      {u"./..", UrlType::Folder, u"..", UrlType::Folder},
      {u"./a/b/../..", UrlType::File, u".", UrlType::Folder},
      {u"C:/a/../..", UrlType::File, u"C:", UrlType::Folder},
      {u"a/b..c/.d", UrlType::File, u"a/b..c/.d", UrlType::File},  // no dot segment: untouched
  };
  for (const Case& c : cases) {
    const std::string where = toUtf8(String(c.path));
    Url u;
    u.setProtocol(String(u"file"));
    u.setPath(String(c.path), c.type);
    u.normalize(1);
    EXPECT_EQ(text(u.getPath()), c.normalized) << where;
    EXPECT_EQ(u.getType(), c.resultType) << where;
    Url again(u);
    again.normalize(1);
    EXPECT_EQ(text(again.getPath()), text(u.getPath())) << where;
    EXPECT_EQ(again.getType(), u.getType()) << where;
  }
}

TEST(Url, EqualityRules) {
  Url a = parse(u"file://localhost/home/x.txt");
  Url b = parse(u"file:///home/x.txt");
  // For the file protocol "localhost" and an empty host are the same, whichever side has it.
  EXPECT_TRUE(a.isEqualUrl(b, false));
  EXPECT_TRUE(b.isEqualUrl(a, true));
  // Linux file names are case-sensitive.
  ASSERT_TRUE(GetFileSystem()->isCaseSensitive());
  Url c = parse(u"file:///home/X.txt");
  EXPECT_FALSE(b.isEqualUrl(c, false));
  Url folder = parse(u"file:///home/x.txt/");
  // The paths are equal, but the closing "/" makes one a folder, and the type counts.
  EXPECT_FALSE(b.isEqualUrl(folder, false));
  Url otherProtocol = parse(u"resource:///home/x.txt");
  EXPECT_FALSE(b.isEqualUrl(otherProtocol, false));
  // "localhost" is no alias for other protocols.
  Url r1 = parse(u"http://localhost/p");
  Url r2 = parse(u"http:///p");
  EXPECT_FALSE(r1.isEqualUrl(r2, false));
}

TEST(Url, NativeAndPosixPathsReportCutPaths) {
  Url u = parse(u"file:///home/\u00e9t\u00e9/a b.txt");
  String native;
  EXPECT_TRUE(u.getNativePath(native));
  EXPECT_EQ(text(native), u"/home/\u00e9t\u00e9/a b.txt");

  char16_t wide[64];
  EXPECT_TRUE(u.toNativePath(wide, 64));
  EXPECT_EQ(std::u16string(wide), u"/home/\u00e9t\u00e9/a b.txt");
  // One character short: failure, and no cut path handed out.
  int32_t need = native.length() + 1;
  // need includes the terminator: 17 characters and 1 make 18, so 17 units must fail and 18 just
  // suffice.
  EXPECT_FALSE(u.toNativePath(wide, need - 1));
  EXPECT_EQ(wide[0], 0);
  EXPECT_TRUE(u.toNativePath(wide, need));

  char bytes[64];
  EXPECT_TRUE(u.toPosixPath(bytes, sizeof bytes));
  EXPECT_STREQ(bytes, "/home/\xc3\xa9t\xc3\xa9/a b.txt");
  int32_t bytesNeeded = static_cast<int32_t>(std::string(bytes).size()) + 1;
  // The POSIX form is UTF-8, where each accented letter takes two bytes: 19 bytes and the
  // terminator need 20. As above, failure leaves an empty string in the buffer.
  EXPECT_FALSE(u.toPosixPath(bytes, bytesNeeded - 1));
  EXPECT_STREQ(bytes, "");

  Url rel;
  rel.setPath(String(u"./x"), UrlType::File);
  // No "/" is put in front of a relative path, as that would make it absolute.
  EXPECT_TRUE(rel.toPosixPath(bytes, sizeof bytes));
  EXPECT_STREQ(bytes, "./x");
  Url empty;
  // An empty url is refused and does not turn into "/".
  EXPECT_FALSE(empty.toPosixPath(bytes, sizeof bytes));

  // A file on another host has no local form.
  Url remote = parse(u"file://server/share/x");
  EXPECT_FALSE(remote.toPosixPath(bytes, sizeof bytes));
  EXPECT_FALSE(remote.getNativePath(native));

  Url back;
  // A backslash is an ordinary character in a file name here, so it is not turned into a
  // separator.
  EXPECT_TRUE(back.setNativePath(String(u"/tmp/a\\b/c.txt"), UrlType::File));
  EXPECT_EQ(urlText(back), u"file:///tmp/a\\b/c.txt");
  EXPECT_TRUE(back.fromPosixPath("/srv/\xc3\xa9/", UrlType::FromText));
  EXPECT_EQ(urlText(back), u"file:///srv/\u00e9/");
  // 0xFF occurs nowhere in UTF-8, so the path is refused, and the url keeps the value it had
  // before.
  EXPECT_FALSE(back.fromPosixPath("/bad/\xff", UrlType::File));
  EXPECT_EQ(urlText(back), u"file:///srv/\u00e9/");
  EXPECT_TRUE(back.fromNativePath(u"/x/y", UrlType::File));
  EXPECT_EQ(urlText(back), u"file:///x/y");
}

TEST(Url, FileTypeComesFromTheRegistryOnce) {
  FileTypeInfo venue;
  venue.description = "Venue";
  venue.extension = "venue";
  venue.mimeType = "application/x-venue";
  venue.macType = 0x56454E55;
  // The test does not take this entry back, so "venue" stays registered for tests that run later
  // in the same program.
  ASSERT_EQ(GetFileTypeRegistry()->registerFileType(venue), kResultOk);

  // "VENUE" finds the type registered as "venue": the lookup does not depend on case.
  Url u = parse(u"file:///d/Hall.VENUE");
  const FileType& t = u.getFileType();
  EXPECT_EQ(text(t.description), u"Venue");
  EXPECT_EQ(text(t.mimeType), u"application/x-venue");
  EXPECT_EQ(t.macType, 0x56454E55u);

  Url unknown = parse(u"file:///d/a.Unknown");
  // For an unregistered extension the url still gives a file type, with the extension in lower
  // case and nothing to describe it.
  EXPECT_EQ(text(unknown.getFileType().extension), u"unknown");
  EXPECT_TRUE(unknown.getFileType().description.isEmpty());

  Url folder = parse(u"file:///d/x.venue/");
  // A folder has no file type, even when its name ends in a registered extension.
  EXPECT_TRUE(folder.getFileType().isUnknown());

  FileType custom;
  custom.extension = String(u"preset");
  custom.description = String(u"Preset");
  Url f = parse(u"file:///d/folder/");
  // With true the type's extension is added to the path, and the folder becomes a file.
  f.setFileType(custom, true);
  EXPECT_EQ(text(f.getPath()), u"d/folder.preset");
  EXPECT_EQ(f.getType(), UrlType::File);
  // This test does not register "preset", so the description has to come from the type that was
  // set.
  EXPECT_EQ(text(f.getFileType().description), u"Preset");
  f.descend(String(u"x"), UrlType::File);  // a path change clears the cache
  EXPECT_TRUE(f.getFileType().description.isEmpty());
}

TEST(Url, ResourceUrlsAndClones) {
  ResourceUrl r("commands.xml");
  EXPECT_EQ(urlText(r), u"resource:///commands.xml");
  // A ResourceUrl reports the class information of Url, so checks at run time and clones see a
  // Url.
  EXPECT_EQ(r.getClassInfo(), &Url::kClassInfo);
  Object* clone = r.clone();
  EXPECT_TRUE(clone->isClass(&Url::kClassInfo));
  EXPECT_TRUE(clone->equals(r));
  clone->release();

  IUrl* copy = r.cloneUrl();
  EXPECT_TRUE(copy->isEqualUrl(r, true));
  copy->descend(String(u"x"), UrlType::File);
  // The descend on the copy must not reach the url it was cloned from.
  EXPECT_EQ(urlText(r), u"resource:///commands.xml");
  copy->release();

  auto viaInterface = queryReference<IUrl>(r.asUnknown());
  ASSERT_NE(viaInterface, nullptr);
  Url fromInterface(*viaInterface);
  // The reference is given up before the comparison, so fromInterface has to manage without it.
  viaInterface.reset();
  EXPECT_TRUE(fromInterface.isEqualUrl(r, true));

  EXPECT_TRUE(Url::getEmpty().isEmpty());
}

TEST(Url, ScriptingPropertiesAndMethods) {
  Url u = parse(u"file:///a/b/n\u00e4me.txt?q=1");
  Variant v;
  ASSERT_TRUE(u.getProperty(v, "name"));
  EXPECT_EQ(text(v.asString()), u"n\u00e4me.txt");
  ASSERT_TRUE(u.getProperty(v, "url"));
  // The property leaves out the query, although u has "q=1".
  EXPECT_EQ(text(v.asString()), u"file:///a/b/n\u00e4me.txt");
  // Property names are matched with their case, and "name" can be read but not set.
  EXPECT_FALSE(u.getProperty(v, "Name"));
  EXPECT_FALSE(u.setProperty("name", Variant("x")));

  Variant result;
  Message ascend("ascend");
  ASSERT_TRUE(u.invokeMethod(result, ascend));
  EXPECT_TRUE(result.asBool());
  // The second argument asks for a folder. Where it is missing, as in the call with 42, the new
  // segment is a file.
  Message descend("descend", Variant("sub"), Variant(true));
  ASSERT_TRUE(u.invokeMethod(result, descend));
  EXPECT_EQ(urlText(u, false), u"file:///a/b/sub/");
  Message descendNumber("descend", Variant(42));
  ASSERT_TRUE(u.invokeMethod(result, descendNumber));
  // The number was turned into text to serve as a name.
  EXPECT_EQ(urlText(u, false), u"file:///a/b/sub/42");
  EXPECT_EQ(u.getType(), UrlType::File);
  Message unknown("explode");
  EXPECT_FALSE(u.invokeMethod(result, unknown));
}
