/*
 * Runs file operations on one stored url and offers them to scripts by name. A script call enters
 * through invokeMethod, which unpacks the arguments and calls the matching C++ method; that method
 * turns the url into a file location for the file system. Rename and move update the stored url
 * only after the file system reports success, so a failure leaves it naming the old place. Names
 * not handled here go on to Object.
 */
#include "persistence/files/file.h"

#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "platform/system/files/filelibrary.h"

namespace {

// The null row ends the table. The names must stay in step with the comparisons in invokeMethod,
// which does the actual dispatch.
const MethodRow kFileMethods[] = {
    {"exists", nullptr, "bool"},   {"remove", "bool, bool", "bool"}, {"rename", "newName", "bool"},
    {"moveTo", "dstPath", "bool"}, {"copyTo", "dstPath", "bool"},    {nullptr, nullptr, nullptr},
};
const PropertyRow kFileProperties[] = {
    {"path", 0, 0},
    {nullptr, 0, 0},
};

FileLocation locationOf(const IUrl& url) {
  FileLocation l;
  Url::toLocation(url, l);
  return l;
}

// The url of an object argument, lent; null for anything else.
IUrl* urlArgument(const Variant& v) {
  // The argument keeps the object alive.
  return queryReference<IUrl>(v.asObject()).get();
}

}  // namespace

DEFINE_CLASS(File, Object, "File", .methods = kFileMethods, .properties = kFileProperties);

bool File::exists() const { return GetFileSystem()->fileExists(locationOf(url_)); }

bool File::remove(int32_t argumentCount, bool first, bool second) {
  // Mode bit 2 is set without arguments or when the first is true; bit 1 (a
  // folder goes with its contents) for a folder, unless a second argument
  // says otherwise.
  int32_t mode = 0;
  if (argumentCount < 1 || first) mode |= kRemoveAny;
  bool folder = url_.getType() == UrlType::Folder;
  // For a folder, no arguments set both bits, (true, false) sets only kRemoveAny, and (false) sets
  // only kRemoveRecursive. For a file the recursive bit stays clear whatever is passed.
  if (argumentCount < 2 ? folder : (second && folder)) mode |= kRemoveRecursive;
  FileLocation l = locationOf(url_);
  // Every url type other than File takes the folder call.
  if (url_.getType() == UrlType::File) return GetFileSystem()->removeFile(l, mode);
  return GetFileSystem()->removeFolder(l, mode);
}

bool File::rename(const String& newName) {
  std::string name = toUtf8(newName);
  // An empty name is refused before the file system is asked.
  if (name.empty() || !GetFileSystem()->renameFile(locationOf(url_), name.c_str(), 0)) return false;
  url_.setName(newName, UrlType::Unchanged);
  return true;
}

bool File::moveTo(const IUrl& destination) {
  // The file system takes the destination first and the source second, here and in copyFile.
  if (!GetFileSystem()->moveFile(locationOf(destination), locationOf(url_), 0, nullptr)) return false;
  url_.assign(destination);
  return true;
}

bool File::copyTo(const IUrl& destination) const {
  return GetFileSystem()->copyFile(locationOf(destination), locationOf(url_), 0, nullptr);
}

bool File::getProperty(Variant& value, const CString& name) {
  if (name == "path") {
    // Scripts get a copy, so changing the returned Url does not move this object's own location.
    auto copy = makeObject<Url>(url_);
    value.setObject(static_cast<IObject*>(copy.get()));
    value.share();  // the Variant holds the only reference once copy goes
    return true;
  }
  return Object::getProperty(value, name);
}

bool File::setProperty(const CString& name, const Variant& value) {
  if (name == "path") {
    if (IUrl* url = urlArgument(value))
      url_.assign(*url);
    else
      url_.assign(Url::getEmpty());
    return true;
  }
  return Object::setProperty(name, value);
}

bool File::invokeMethod(Variant& result, IMessage& message) {
  const CString& method = message.getID();
  if (method == "exists") {
    result = exists();
    return true;
  }
  if (method == "remove") {
    int32_t n = message.getArgCount();
    // The count is tested before each argument is read, so a missing one becomes false; remove
    // also gets the count to tell missing from false.
    result = remove(n, n > 0 && message.getArg(0).asBool(), n > 1 && message.getArg(1).asBool());
    return true;
  }
  if (method == "rename") {
    String name;
    message.getArg(0).toString(name);
    result = rename(name);
    return true;
  }
  if (method == "moveTo" || method == "copyTo") {
    IUrl* destination = urlArgument(message.getArg(0));
    bool move = method == "moveTo";
    // A destination that is no url object gives the script false, while the method still counts as
    // handled.
    result = destination ? (move ? moveTo(*destination) : copyTo(*destination)) : false;
    return true;
  }
  return Object::invokeMethod(result, message);
}
