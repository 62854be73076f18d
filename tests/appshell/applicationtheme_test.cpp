/*
 * Follows a theme from its place on disk or in the built-in resources to the components that use
 * it. The theme manager reads a given location, ApplicationThemeLoader decides which location that
 * is, and loadApplicationTheme makes the result the one that components answer with. Creating and
 * running alerts is covered as well. The executable path and the application ID belong to the
 * whole process, so tests that change them put them back at the end. Theme files are written into
 * folders emptied beforehand, so leftovers from an earlier run cannot influence a lookup.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "appshell/applicationthemeloader.h"
#include "params/components/component.h"
#include "params/components/runtimeenvironment.h"
#include "platform/gui/alert.h"
#include "platform/gui/ithememanager.h"
#include "platform/system/files/executableloader.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/pluginmanager.h"
#include "tests/support/filetestfolder.h"

namespace fs = std::filesystem;

namespace {

std::string freshFolder(const char* name) {
  // Only the named folder is emptied: asking for "app/other" leaves "app/bin" as it was. The path
  // comes back without a trailing slash, so callers add their own.
  std::string p = FileTestFolder::path() + "/" + name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

std::u16string urlText(const IUrl& u) {
  String out;
  u.getUrl(out, false);
  return std::u16string(out.data(), static_cast<size_t>(out.length()));
}

// The name differs from the built-in theme's "default", so getName tells which of the two was
// loaded.
const char* kMinimalTheme = R"({"name": "mine", "styles": {"Standard": {"backcolor": "#000000"}}})";

// The out pointer is passed on untouched, which lets a test hand in null as well.
tresult load(const FileLocation& l, ITheme** theme) {
  return GetThemeManager()->loadTheme(theme, l, "speakerapp", nullptr, nullptr);
}

// Points the executable into a folder of the test folder for one test.
struct FakeExecutable {
  explicit FakeExecutable(const std::string& path) { ExecutableLoader::instance().setExecutablePath(path); }
  // Being a destructor, this also runs when an ASSERT leaves the test early, so later tests do not
  // search this test's folder.
  ~FakeExecutable() { ExecutableLoader::instance().setExecutablePath(""); }
};

}  // namespace

TEST(ThemeManager, LoadsTheBuiltInTheme) {
  EXPECT_EQ(GetThemeManager()->getThemeFileType().extension, "theme");
  FileLocation builtIn;
  builtIn.protocol = "resource";
  builtIn.path = "default.theme";
  ITheme* theme = nullptr;
  ASSERT_EQ(load(builtIn, &theme), kResultOk);
  ASSERT_NE(theme, nullptr);
  EXPECT_STREQ(theme->getName(), "default");
  EXPECT_STREQ(theme->getStyleValue("Standard", "font"), "DejaVu Sans");
  // An unknown key and an unknown style both answer null rather than an empty text.
  EXPECT_EQ(theme->getStyleValue("Standard", "nothing"), nullptr);
  EXPECT_EQ(theme->getStyleValue("Nothing", "font"), nullptr);
  FileLocation icon;
  ASSERT_TRUE(theme->getImageLocation("appicon", icon));
  // The image is found under the same protocol as the theme itself, with a path relative to the
  // resources.
  EXPECT_EQ(icon.protocol, "resource");
  EXPECT_EQ(icon.path, "images/appicon.png");
  EXPECT_TRUE(GetFileSystem()->fileExists(icon));
  EXPECT_FALSE(theme->getImageLocation("missing", icon));
  theme->release();
}

TEST(ThemeManager, BrokenThemesFailClearly) {
  std::string dir = freshFolder("themes");
  struct Case {
    const char* name;
    const char* content;  // null: no file at all
  } cases[] = {
      {"missing.theme", nullptr},
      {"notjson.theme", "{ styles: "},
      {"array.theme", "[1, 2]"},
      {"nostyles.theme", R"({"name": "x"})"},
      {"badstyle.theme", R"({"styles": {"Standard": "red"}})"},
      {"badvalue.theme", R"({"styles": {"Standard": {"size": 9}}})"},
      {"badname.theme", R"({"name": 3, "styles": {}})"},
      {"escape.theme", R"({"styles": {}, "images": {"x": "../secret.png"}})"},
      {"absolute.theme", R"({"styles": {}, "images": {"x": "/etc/passwd"}})"},
      {"noimage.theme", R"({"styles": {}, "images": {"x": "images/none.png"}})"},
  };
  for (const Case& c : cases) {
    // The temporary stream is closed at the end of the statement, so the content is on disk before
    // load reads it.
    if (c.content) std::ofstream(dir + "/" + c.name) << c.content;
    // The pointer starts as a non-null dummy, so the null check below proves that a failed load
    // clears it.
    ITheme* theme = reinterpret_cast<ITheme*>(1);
    EXPECT_EQ(load(FileLocation::fromPosixPath(dir + "/" + c.name, false), &theme), kResultFalse) << c.name;
    EXPECT_EQ(theme, nullptr) << c.name;
  }
  // Larger than the limit.
  std::ofstream(dir + "/huge.theme") << std::string(2 << 20, ' ');
  // The file holds 2 << 20 = 2,097,152 spaces. The same file gives kInvalidArgument once the out
  // pointer is null, so a wrong call can be told from a bad theme.
  ITheme* theme = nullptr;
  EXPECT_EQ(load(FileLocation::fromPosixPath(dir + "/huge.theme", false), &theme), kResultFalse);
  EXPECT_EQ(load(FileLocation::fromPosixPath(dir + "/huge.theme", false), nullptr), kInvalidArgument);
}

TEST(ThemeManager, FolderThemesReadTheirDescriptionAndImages) {
  std::string dir = freshFolder("foldertheme/mine.theme");
  fs::create_directories(dir + "/img");
  std::ofstream(dir + "/img/a.png") << "png";
  // In a folder theme the description is theme.json, and image paths count from the folder. No
  // name is given here and the load still succeeds, whereas a name that is not a text fails above.
  std::ofstream(dir + "/theme.json") << R"({"styles": {"S": {"k": "v"}}, "images": {"a": "img/a.png"}})";
  ITheme* theme = nullptr;
  ASSERT_EQ(load(FileLocation::fromPosixPath(dir, true), &theme), kResultOk);
  FileLocation a;
  ASSERT_TRUE(theme->getImageLocation("a", a));
  std::string posix;
  ASSERT_TRUE(a.toPosixPath(posix));
  EXPECT_EQ(posix, dir + "/img/a.png");
  EXPECT_STREQ(theme->getStyleValue("S", "k"), "v");
  theme->release();
}

TEST(ApplicationThemeLoader, FolderBesideTheProgramWinsOverFileAndBuiltIn) {
  std::string bin = freshFolder("app/bin");
  // The lookup takes its name from the program: "dovrin-control" leads to "dovrin-control.theme"
  // in the same folder. The program file itself need not exist.
  FakeExecutable exe(bin + "/dovrin-control");
  Url none;
  Url chosen;

  // Nothing beside the program: the built-in resource, untested.
  ApplicationThemeLoader::findLocation(none, chosen);
  EXPECT_EQ(urlText(chosen), u"resource:///default.theme");

  std::ofstream(bin + "/dovrin-control.theme") << kMinimalTheme;
  ApplicationThemeLoader::findLocation(none, chosen);
  EXPECT_EQ(urlText(chosen), u"file://" + std::u16string(bin.begin(), bin.end()) + u"/dovrin-control.theme");

  fs::create_directories(bin + "/dovrin-control.theme.d");  // not the name looked for
  // A file and a folder cannot share one name, so the file has to go before the folder is created.
  fs::remove(bin + "/dovrin-control.theme");
  fs::create_directories(bin + "/dovrin-control.theme");
  std::ofstream(bin + "/dovrin-control.theme/theme.json") << kMinimalTheme;
  ApplicationThemeLoader::findLocation(none, chosen);
  EXPECT_TRUE(chosen.isFolder());
  // The trailing slash marks the url as a folder; the file's url above has none.
  EXPECT_EQ(urlText(chosen), u"file://" + std::u16string(bin.begin(), bin.end()) + u"/dovrin-control.theme/");

  ITheme* theme = nullptr;
  EXPECT_TRUE(ApplicationThemeLoader::load(none, "speakerapp", &theme));
  ASSERT_NE(theme, nullptr);
  EXPECT_STREQ(theme->getName(), "mine");
  theme->release();

  // A preferred url that exists comes first; one that does not is skipped.
  std::string other = freshFolder("app/other");
  std::ofstream(other + "/x.theme") << kMinimalTheme;
  Url preferred;
  preferred.fromPosixPath((other + "/x.theme").c_str(), UrlType::File);
  ApplicationThemeLoader::findLocation(preferred, chosen);
  EXPECT_TRUE(chosen.isEqualUrl(preferred, false));
  // Nothing exists at this url, so the search goes on and ends at the theme folder still lying
  // beside the program.
  preferred.fromPosixPath((other + "/gone.theme").c_str(), UrlType::File);
  ApplicationThemeLoader::findLocation(preferred, chosen);
  EXPECT_TRUE(chosen.isFolder());
}

TEST(ApplicationThemeLoader, BrokenThemeBesideTheProgramFails) {
  std::string bin = freshFolder("broken/bin");
  FakeExecutable exe(bin + "/dovrin-control");
  std::ofstream(bin + "/dovrin-control.theme") << "not a theme";
  ITheme* theme = reinterpret_cast<ITheme*>(1);
  // A theme that is found but cannot be read makes the load fail; the built-in theme does not step
  // in. It is used again only once the broken file is gone.
  EXPECT_FALSE(ApplicationThemeLoader::load(Url(), "speakerapp", &theme));
  EXPECT_EQ(theme, nullptr);
  fs::remove(bin + "/dovrin-control.theme");
  EXPECT_TRUE(ApplicationThemeLoader::load(Url(), "speakerapp", nullptr));  // the built-in one
}

TEST(Alert, MadeByThePlugInManagerAndScripted) {
  Alert::registerClass();
  // Registering a second time must do no harm: the class can still be created below.
  Alert::registerClass();
  IAlert* alert = nullptr;
  ASSERT_EQ(GetPlugInManager()->createInstance(Alert::kClassId, IAlert::iid, reinterpret_cast<void**>(&alert)),
            kResultOk);
  ASSERT_NE(alert, nullptr);
  alert->setQuestion(u"Do you want to restart now?", AlertKind::kPlain);
  EXPECT_EQ(alert->run(), 1);  // unattended: no
  // Without a pushed answer the question returned 1; the pushed 0 is what the next run returns.
  Alert::pushAnswer(0);
  EXPECT_EQ(alert->run(), 0);
  alert->setMessage(u"Failed to load Application Theme!", AlertKind::kError);
  EXPECT_EQ(alert->run(), 0);
  EXPECT_EQ(Alert::lastText(), u"Failed to load Application Theme!");
  EXPECT_EQ(Alert::lastKind(), AlertKind::kError);
  alert->release();

  void* none = reinterpret_cast<void*>(1);
  // An unknown class and a known class asked for an interface it lacks give the same result,
  // kNoInterface.
  EXPECT_EQ(GetPlugInManager()->createInstance(UID(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11), IAlert::iid, &none),
            kNoInterface);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(GetPlugInManager()->createInstance(Alert::kClassId, IUrl::iid, &none), kNoInterface);
  EXPECT_EQ(none, nullptr);
}

TEST(ApplicationThemeLoader, LoadApplicationThemeSetsTheThemeEveryComponentAnswers) {
  std::string bin = freshFolder("apptheme/bin");
  FakeExecutable exe(bin + "/dovrin-control");
  // loadApplicationTheme is passed no application ID, so it is set in the environment first and
  // cleared at the end of the test.
  RuntimeEnvironment::instance().setApplicationID("speakerapp");
  EXPECT_TRUE(loadApplicationTheme(Url()));  // the built-in theme
  // This pointer is only borrowed and is not released here, while the ITheme queried from it
  // carries its own reference and is.
  IUnknown* theme = Component::getApplicationTheme();
  ASSERT_NE(theme, nullptr);
  ITheme* t = queryInterfaceOf<ITheme>(theme);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->getName(), "default");
  t->release();
  Component plain;
  // A component without a theme of its own answers the application theme, the very same object.
  EXPECT_EQ(plain.getTheme(), theme);

  // A broken theme: false, and the application theme is whatever the manager
  // handed back (nothing).
  std::ofstream(bin + "/dovrin-control.theme") << "{";
  EXPECT_FALSE(loadApplicationTheme(Url()));
  EXPECT_EQ(Component::getApplicationTheme(), nullptr);
  RuntimeEnvironment::instance().setApplicationID(CString());
}
