/*
 * Keeps one settings object in step with one XML file, whose url is built on first use and then
 * cached. Reading runs from the file through an XmlArchive into a plain attribute list, then
 * through the inherited load into the sections, and ends by telling the observers. Writing goes
 * the other way and tells the observers first, so that what they put into the sections still
 * reaches the file. restore clears the unreadable, newer and kept state before anything else, so
 * the three describe the latest attempt; flush leaves them alone.
 */
#include "persistence/settings/xmlsettings.h"

#include <string>

#include "core/attributes/attributes.h"
#include "core/object/classregistry.h"
#include "core/object/objectreference.h"
#include "core/storage/memorystreamobject.h"
#include "core/storage/storage.h"
#include "core/text/utf8.h"
#include "persistence/archives/xmlarchive.h"
#include "persistence/urls/filetype.h"
#include "persistence/urls/url.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/filelocation.h"
#include "platform/system/files/filereplacer.h"

DEFINE_CLASS(XmlSettings, Settings, "XmlSettings");

namespace {

// A name that stands alone in a folder: never a path of its own.
String legalName(const String& name) {
  std::string text = toUtf8(name);
  GetFileUtilities()->makeLegalName(text);
  return String(text.c_str(), TextEncoding::UTF8);
}

}  // namespace

XmlSettings::XmlSettings(const String& name) : Settings(name) {}

XmlSettings::XmlSettings(const XmlSettings& other) : Settings(other) {}

XmlSettings::~XmlSettings() = default;

XmlSettings& XmlSettings::instance() {
  // The lambda runs once, on the first call. The reference gained by new is handed to the class
  // registry, which keeps the object until exit, so callers must not release it.
  static XmlSettings* settings = [] {
    auto* s = new XmlSettings;
    s->enableAutoSave(true);
    ClassRegistry::instance().keepUntilExit(adoptReference(s->asUnknown()));
    return s;
  }();
  return *settings;
}

const FileType& XmlSettings::getUserSettingsFileType() {
  static const FileType type = [] {
    FileType t;
    t.description = String("User Settings");
    t.extension = String("settings");
    t.mimeType = String("text/xml");
    t.macType = fourCharCode("TEXT");
    t.macCreator = 0;
    return t;
  }();
  return type;
}

// Once url_ is set it is answered as it stands, so the name, identity strings and folder flag must
// be set before the first getUrl, restore or flush; later changes do not move the file. url_ is
// assigned last, so a failed attempt leaves it null and the next call tries again.
bool XmlSettings::buildUrl() {
  if (url_) return true;
  String fileName = getName().isEmpty() ? String(kDefaultFileName) : legalName(getName());
  const String& first = getIdentity(0);
  const String& second = getIdentity(1);
  FileLocation folder;
  if (first.isEmpty() && second.isEmpty()) {
    uint32_t code = (getFlags() & kAlternateFolder) ? SystemFolder::kAlternateApplicationSettings
                                                    : SystemFolder::kApplicationSettings;
    if (!GetSystem()->getLocation(code, folder)) return false;
  } else if (!GetSystem()->getLocation(SystemFolder::kSettings, folder)) {
    return false;
  }
  auto url = makeObject<Url>();
  if (!Url::fromLocation(*url, folder)) return false;
  if (!first.isEmpty()) url->descend(legalName(first), UrlType::Folder);
  if (!second.isEmpty()) url->descend(legalName(second), UrlType::Folder);
  url->descend(fileName, UrlType::File);
  // Must follow the descend to the file name, because the extension is put on the last path
  // component: "UserSettings" becomes "UserSettings.settings".
  url->setFileType(getUserSettingsFileType(), true);
  url_ = std::move(url);
  return true;
}

const Url* XmlSettings::getUrl() { return buildUrl() ? url_.get() : nullptr; }

bool XmlSettings::restore() {
  unreadable_ = false;
  newer_ = false;
  kept_.reset();
  if (!buildUrl()) return false;
  FileLocation location;
  Url::toLocation(*url_, location);
  IFileSystem* fileSystem = GetFileSystem();
  if (!fileSystem->fileExists(location)) return true;  // a first start
  auto stream = adoptReference(fileSystem->openStream(location, kOpenRead));
  auto list = makeObject<Attributes>();
  bool read = false;
  if (stream) {
    XmlArchive archive(stream.get());
    // A settings file holds sections of plain values, and nothing else is
    // made from it.
    archive.setObjectClasses({&Section::kClassInfo});
    read = archive.loadAttributes(CString(kRootName), *list);
  }
  // Lets go of the stream before keepAside renames the file it was reading.
  stream.reset();
  if (!read) {
    // The next flush would overwrite what the user may still want back.
    unreadable_ = true;
    keepAside(kUnreadableSuffix);
    return false;
  }
  // The values are already in list, so this archive has no stream; it only accompanies the
  // Storage.
  XmlArchive archive(nullptr);
  Storage storage(*list, &archive);
  if (!load(storage)) {
    // A newer program's file would lose what only that version knows.
    if ((getFlags() & kCheckVersion) && list->getInt64("version") > getVersion()) {
      newer_ = true;
      keepAside(kNewerSuffix);
    }
    return false;  // otherwise refused: replaced by the next flush
  }
  notifyRestored();
  return true;
}

void XmlSettings::keepAside(const char* suffix) {
  FileLocation location;
  Url::toLocation(*url_, location);
  String name;
  url_->getName(name, true);
  const std::string base = toUtf8(name) + suffix;
  // For "UserSettings.settings" the names tried are "UserSettings.settings.unreadable", then the
  // same with "-2", "-3" and so on up to "-1000". When none can be had, kept_ stays null, as
  // restore left it.
  for (int number = 1; number <= 1000; ++number) {
    const std::string keptName = number == 1 ? base : base + "-" + std::to_string(number);
    if (GetFileSystem()->renameFile(location, keptName.c_str(), 0)) {
      auto kept = makeObject<Url>(*url_);
      String keptText;
      if (!fromUtf8(keptName, keptText)) return;
      kept->setName(keptText, UrlType::File);
      kept_ = std::move(kept);
      return;
    }
    // Only a name that is taken makes the next one worth trying.
    FileLocation taken = location;
    const size_t slash = taken.path.rfind('/');
    taken.path = (slash == std::string::npos ? std::string() : taken.path.substr(0, slash + 1)) + keptName;
    if (!GetFileSystem()->fileExists(taken)) return;
  }
}

bool XmlSettings::flush() {
  notifyFlushing();
  if (!buildUrl()) return false;
  // The whole document first, in memory: a settings list that cannot be
  // written never touches the disk.
  auto document = makeObject<MemoryStreamObject>();
  bool ok;
  {
    XmlArchive archive(document.get());
    archive.setFlags(XmlArchive::kNamespace);
    ok = archive.saveObject(CString(kRootName), *this);
  }
  if (ok) {
    FileLocation location, folder;
    Url::toLocation(*url_, location);
    Url folderUrl(*url_);
    folderUrl.ascend();
    Url::toLocation(folderUrl, folder);
    // The folder comes first because the replacement file is written beside the target; when it
    // cannot be made, replace is not called.
    ok = GetFileSystem()->createFolder(folder) &&
         FileReplacer::replace(location, document->getData(), static_cast<size_t>(document->getLength()));
  }
  return ok;
}
