/*
 * Holds a location as separate protocol, host and path texts plus a file-or-folder type, and edits
 * it by cutting and joining the path at "/". Most path changes end in descend or applyType, which
 * take one trailing "/" off, so that being a folder is recorded in type_ and not in the text.
 * Edits such as descend, ascend and setExtension also drop the cached file type, which getFileType
 * fills again when asked. Native paths are stored without their leading "/"; posixText puts it
 * back. toLocation and fromLocation carry the parts to and from the file system's UTF-8 form.
 */
#include "persistence/urls/url.h"

#include <string_view>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/signals/message.h"
#include "core/storage/storage.h"
#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "persistence/urls/urlcodec.h"
#include "platform/system/files/filelibrary.h"

namespace {

using View = std::u16string_view;

// Borrows the characters of s. The view must not be used after s is changed or destroyed, which is
// why results are copied with make before they are stored.
View view(const String& s) { return View(s.data(), static_cast<size_t>(s.length())); }
// The empty case is split off because an empty view may carry a null pointer.
String make(View v) { return v.empty() ? String() : String(v.data(), static_cast<int32_t>(v.size())); }

// The names scripts can call. Each needs its branch in invokeMethod, or the call falls through to
// Object.
const MethodRow kUrlMethods[] = {
    {"ascend", nullptr, "bool"},
    {"descend", "name, [folder=false]", "bool"},
    {"makeUnique", "[forceSuffix=false]", nullptr},
    {nullptr, nullptr, nullptr},
};
const PropertyRow kUrlProperties[] = {
    {"name", 0, 0},
    {"url", 0, 0},
    {nullptr, 0, 0},
};

// A path such as "a/b" or ".hidden" is not relative here: without "./" or "../" in front it counts
// as starting at the root.
bool isRelativeView(View p) {
  return p.empty() || p == u"." || p == u".." || p.starts_with(u"./") || p.starts_with(u"../");
}

// Comparison under the case rule of isEqualUrl.
bool sameText(View a, View b, bool ignoreCase) {
  if (!ignoreCase) return a == b;
  // Texts of different length are taken as different without making the two copies the caseless
  // comparison needs.
  if (a.size() != b.size()) return false;
  return make(a).compare(make(b), kStringIgnoreCase) == 0;
}

// Case is ignored only for "file" urls on a file system that ignores it too; other protocols
// compare exactly.
bool ignoreCaseFor(const String& protocol) { return !GetFileSystem()->isCaseSensitive() && view(protocol) == u"file"; }

View withoutLeadingSlash(View p) { return p.starts_with(u'/') ? p.substr(1) : p; }

}  // namespace

DEFINE_CLASS(Url, Object, "Url", .methods = kUrlMethods, .properties = kUrlProperties);

Url::Url() = default;

Url::Url(const Url& other) : Object(other), IUrl() { assign(other); }

Url::Url(const IUrl& other) { assign(other); }

Url::Url(const String& text) { setUrl(text, UrlType::File); }

Url::~Url() = default;

Url& Url::operator=(const Url& other) {
  if (this != &other) assign(other);
  return *this;
}

const Url& Url::getEmpty() {
  static const Url* empty = new Url;  // lives for the run, never released
  return *empty;
}

tresult Url::queryInterface(const UID& iid, void** out) {
  return provideInterface<IUrl>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

// --- IUrl --------------------------------------------------------------------

IUrl* Url::cloneUrl() const {
  Url* copy = new Url(*this);
  return copy;
}

// Asking other for its file type may make it fill its own cache first. The parameters are copied
// into this url's own dictionary, so the two urls do not share one.
void Url::assign(const IUrl& other) {
  if (&other == this) return;
  type_ = other.getType();
  protocol_ = other.getProtocol();
  host_ = other.getHost();
  path_ = other.getPath();
  fileType_ = other.getFileType();
  getParameters().copyFrom(other.getParameters());
}

bool Url::isEqualUrl(const IUrl& other, bool withParameters) const {
  bool ignoreCase = ignoreCaseFor(protocol_);
  if (type_ != other.getType() || !(protocol_ == other.getProtocol())) return false;
  View h1 = view(host_), h2 = view(other.getHost());
  if (view(protocol_) == u"file") {
    if (sameText(h1, u"localhost", ignoreCase)) h1 = View();
    if (sameText(h2, u"localhost", ignoreCase)) h2 = View();
  }
  if (!sameText(h1, h2, ignoreCase)) return false;
  // Lets "/home/a" equal "home/a", the form in which setNativePath stores the same path.
  if (!sameText(withoutLeadingSlash(view(path_)), withoutLeadingSlash(view(other.getPath())), ignoreCase)) return false;
  if (!withParameters) return true;
  const IStringDictionary& a = getParameters();
  const IStringDictionary& b = other.getParameters();
  int32_t n = a.countEntries();
  if (n != b.countEntries()) return false;
  for (int32_t i = 0; i < n; ++i) {
    if (!(String(a.getEntryKey(i)) == String(b.getEntryKey(i)))) return false;
    if (!(String(a.getEntryValue(i)) == String(b.getEntryValue(i)))) return false;
  }
  return true;
}

bool Url::isEmpty() const { return protocol_.isEmpty() && host_.isEmpty() && path_.isEmpty(); }

void Url::getUrl(String& out, bool withParameters) const {
  String text(protocol_);
  text.appendChars(u"://").append(host_).appendChars(u"/").append(path_);
  // Reading takes one "/" off the end of the path (it marks a folder), so
  // writing puts one on for a folder and for a path that itself ends in "/":
  // the text then reads back as this very url. The root "/" stays as it is,
  // since reading leaves it alone too.
  View p = view(path_);
  if (!p.empty() && p != u"/" && (type_ == UrlType::Folder || p.ends_with(u'/'))) text.appendChars(u"/");
  if (withParameters) {
    String query;
    getParameterString(query);
    if (!query.isEmpty()) text.appendChars(u"?").append(query);
  }
  out = text;
}

void Url::setUrl(const String& text, int32_t type) {
  View rest = view(text);
  String keep(text);  // keeps the characters alive while rest points at them
  if (rest.empty()) {
    protocol_.clear();
    host_.clear();
    path_.clear();
  } else {
    // The query is cut off first so that a "://" or "/" inside it is not mistaken for the end of
    // the protocol or host.
    size_t question = rest.find(u'?');
    if (question != View::npos) {
      setParameterString(make(rest.substr(question + 1)));
      rest = rest.substr(0, question);
    }
    size_t scheme = rest.find(u"://");
    if (scheme != View::npos) {
      protocol_ = make(rest.substr(0, scheme));
      rest = rest.substr(scheme + 3);
    } else {
      protocol_.clear();
    }
    size_t slash = rest.find(u'/');
    if (slash != View::npos) {
      host_ = make(rest.substr(0, slash));
      path_ = make(rest.substr(slash + 1));
    } else {
      host_ = make(rest);
      path_.clear();
    }
  }
  clearFileType();
  applyType(type);
}

void Url::setPath(const String& path, int32_t type) {
  String p(path);  // path may be this url's own path
  path_.clear();
  descend(p, type);
}

void Url::getFolderPath(String& out) const {
  View p = view(path_);
  size_t slash = p.rfind(u'/');
  out = slash == View::npos ? String() : make(p.substr(0, slash));
}

void Url::getName(String& out, bool withExtension) const {
  View p = view(path_);
  size_t slash = p.rfind(u'/');
  View name = slash == View::npos ? p : p.substr(slash + 1);
  if (!withExtension) {
    // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".profile" gives an empty name.
    size_t dot = name.rfind(u'.');
    if (dot != View::npos) name = name.substr(0, dot);
  }
  out = make(name);
}

// Cuts the path back to its folder and lets descend add the new name with the separator: "a/b.txt"
// with "c.txt" goes through "a" to "a/c.txt".
void Url::setName(const String& name, int32_t type) {
  String n(name);
  View p = view(path_);
  size_t slash = p.rfind(u'/');
  path_ = slash == View::npos ? String() : make(p.substr(0, slash));
  descend(n, type);
}

// Looks at the last component only, so the dot in "a.d/file" is not taken for an extension.
bool Url::getExtension(String& out) const {
  String name;
  getName(name, true);
  View n = view(name);
  size_t dot = n.rfind(u'.');
  out = dot == View::npos ? String() : make(n.substr(dot + 1));
  out.toLowercase();
  return !out.isEmpty();
}

// With replace, "a.txt" and "bak" give "a.bak", and an empty extension just removes the old one.
// Without it they give "a.txt.bak", unless the path already ends in ".bak" in any case, when
// nothing changes and the cached type stays.
void Url::setExtension(const String& extension, bool replace) {
  String ext(extension);
  View p = view(path_);
  if (replace) {
    size_t slash = p.rfind(u'/');
    size_t dot = p.rfind(u'.');
    // A dot before the last "/" belongs to a folder name and must not be cut: "a.d/file" keeps its
    // folder and gains the extension.
    if (dot != View::npos && (slash == View::npos || dot > slash)) path_ = make(p.substr(0, dot));
  } else {
    String suffix(u".");
    suffix.append(ext);
    if (p.size() >= static_cast<size_t>(suffix.length()) &&
        make(p.substr(p.size() - suffix.length())).compare(suffix, kStringIgnoreCase) == 0)
      return;
  }
  if (!ext.isEmpty()) path_.appendChars(u".").append(ext);
  clearFileType();
}

// Fills the cache although the method is const. When the registry does not know the file, only the
// extension is set; if there is none either, the type stays unknown and the next call asks the
// registry again.
const FileType& Url::getFileType() const {
  if (type_ != UrlType::Folder && fileType_.isUnknown()) {
    FileLocation location;
    toLocation(*this, location);
    FileTypeInfo info;
    if (GetFileTypeRegistry()->getFileTypeByLocation(location, info))
      fileType_ = FileType::fromInfo(info);
    else
      getExtension(fileType_.extension);
  }
  return fileType_;
}

void Url::setFileType(const FileType& fileType, bool replaceExtension) {
  FileType copy = fileType;  // fileType may be this url's own cache
  setExtension(copy.extension, replaceExtension);
  // Stored after setExtension, which clears the cache and would otherwise wipe the new type.
  fileType_ = copy;
  type_ = UrlType::File;
}

bool Url::isRootPath() const {
  View p = view(path_);
  if (p.empty() || p == u"/") return true;
  if (p.size() == 2 && p[1] == u':') return true;
  return p.size() == 3 && p[1] == u':' && p[2] == u'/';
}

bool Url::isNativePath() const { return view(protocol_) == u"file"; }

// Gives "/home/a" for the stored "home/a", while "./a" and paths that already start with "/" pass
// unchanged. On false, out is not touched.
bool Url::posixText(String& out) const {
  if (path_.isEmpty()) return false;
  // No POSIX form for a file on another host.
  if (isNativePath() && !host_.isEmpty() && !(view(host_) == u"localhost")) return false;
  if (!isRelative() && !view(path_).starts_with(u'/')) {
    out = String(u"/");
    out.append(path_);
  } else {
    out = path_;
  }
  return true;
}

bool Url::toNativePath(char16_t* buffer, int32_t capacity) const {
  if (buffer && capacity > 0) buffer[0] = 0;
  String text;
  // posixText succeeds only with at least one character, so the length test that follows also
  // refuses a capacity of 0 or less.
  if (!buffer || !posixText(text)) return false;
  // A path cut short names another file: fail rather than hand it out.
  if (text.length() >= capacity) return false;
  text.copyChars(buffer, capacity);
  return true;
}

bool Url::fromNativePath(const char16_t* text, int32_t type) { return setNativePath(String(text), type); }

bool Url::toPosixPath(char* buffer, int32_t capacity) const {
  if (buffer && capacity > 0) buffer[0] = 0;
  String text;
  if (!buffer || capacity <= 0 || !posixText(text)) return false;
  std::string bytes = toUtf8(text);
  // Counted in UTF-8 bytes, not characters, and one byte must remain for the terminator: a path of
  // 5 bytes needs a capacity of 6.
  if (bytes.empty() || bytes.size() >= static_cast<size_t>(capacity)) return false;
  std::copy(bytes.begin(), bytes.end(), buffer);
  buffer[bytes.size()] = 0;
  return true;
}

bool Url::fromPosixPath(const char* text, int32_t type) {
  String path;
  if (text && !fromUtf8(text, path)) return false;
  // On Linux the native path is the POSIX path.
  return setNativePath(path, type);
}

// An empty path counts as success with an empty text here, whereas toNativePath and toPosixPath
// answer false for it.
bool Url::getNativePath(String& out) const {
  out.clear();
  if (path_.isEmpty()) return true;
  return posixText(out);
}

bool Url::setNativePath(const String& text, int32_t type) {
  // On Linux the native path is the POSIX path: backslashes are ordinary
  // characters of file names and "\\server" has no meaning.
  String copy(text);
  View p = view(copy);
  protocol_ = String(u"file");
  host_.clear();
  // Drops one leading "/", so "/home/a" is stored as "home/a".
  path_ = make(p.starts_with(u'/') ? p.substr(1) : p);
  clearFileType();
  applyType(type);
  return true;
}

bool Url::isRelative() const { return isRelativeView(view(path_)); }

// Starts from the base and walks this url's old path over it: base "a/b" with "../c.txt" goes to
// "a", then to "a/c.txt". A ".." at the root is dropped, since the failing ascend is ignored. Each
// descend gets the original type, so the last name decides it; a path that ends in ".." is left a
// folder by ascend.
bool Url::makeAbsolute(const IUrl& base) {
  int32_t type = type_;
  String relative(path_);
  protocol_ = base.getProtocol();
  host_ = base.getHost();
  path_ = base.getPath();
  if (relative.isEmpty()) return true;
  auto parts = relative.tokenize(String(u"/"));
  if (!parts) return true;
  while (!parts->done()) {
    char16_t separator = 0;
    String part = String::adopt(parts->next(separator));
    View v = view(part);
    if (v == u"..")
      ascend();
    else if (v != u"." && !v.empty())
      descend(part, type);
  }
  return true;
}

bool Url::makeRelative(const IUrl& base) {
  if (!(protocol_ == base.getProtocol()) || !(host_ == base.getHost())) return false;
  String prefix(base.getPath());
  View pre = view(prefix);
  // The added "/" makes the prefix end at a component, so base "a/b" does not match "a/bc/x". For
  // "a/b/c" the rest is "c" and the result "./c".
  if (!pre.empty() && pre != u"/") {
    prefix.appendChars(u"/");
    pre = view(prefix);
  }
  View p = view(path_);
  bool ignoreCase = ignoreCaseFor(protocol_);
  if (pre.empty() || (p.size() >= pre.size() && sameText(p.substr(0, pre.size()), pre, ignoreCase))) {
    View rest = p.substr(pre.size());
    if (rest.starts_with(u'/')) rest = rest.substr(1);
    String result;
    if (!rest.empty()) result = String(u"./").append(make(rest));
    path_ = result;
    host_.clear();
    return true;
  }
  // A path equal to the base is shorter than the prefix with its "/", so it misses the test above
  // and becomes "." here.
  if (path_ == base.getPath()) {
    path_ = String(u".");
    host_.clear();
    return true;
  }
  return false;
}

// "a/b" becomes "a", and "a" becomes the empty path, on which the next call fails. A success
// leaves a folder whatever the type was before.
bool Url::ascend() {
  // A root has no parent: "/" and "C:/" fail too, not only "C:".
  if (isRootPath()) return false;
  View p = view(path_);
  size_t slash = p.rfind(u'/');
  if (slash != View::npos)
    path_ = make(p.substr(0, slash));
  else
    path_.clear();
  type_ = UrlType::Folder;
  clearFileType();
  return true;
}

// Joins with exactly one added "/" and only where neither side has one: "a" and "b" give "a/b",
// while an empty path and "b" give "b". The name may hold several components.
bool Url::descend(const String& name, int32_t type) {
  // The copy keeps the text intact if name refers to this url's own path.
  String n(name);
  View p = view(path_);
  if (!p.empty() && p.back() != u'/' && !view(n).starts_with(u'/')) path_.appendChars(u"/");
  path_.append(n);
  clearFileType();
  applyType(type);
  return true;
}

void Url::normalize(int32_t flags) {
  if (!(flags & 1)) return;
  View p = view(path_);
  std::vector<View> segments;
  bool dotted = false;
  for (size_t start = 0;;) {
    size_t slash = p.find(u'/', start);
    View segment = p.substr(start, slash == View::npos ? View::npos : slash - start);
    dotted = dotted || segment == u"." || segment == u"..";
    segments.push_back(segment);
    if (slash == View::npos) break;
    start = slash + 1;
  }
  // Without a "." or ".." segment the path stays exactly as it was, doubled slashes included.
  if (!dotted) return;
  // A relative path must stay relative: without its "./" or "../" in front
  // it would name a path from the root. The ".." that climb above its start
  // are kept for the same reason; above the root of an absolute path there
  // is nothing, and a drive ("C:") is a root too.
  const bool relative = isRelative();
  // These views point into path_, so path_ may be assigned only after result has been built.
  // "a/./b/../c" ends as "a/c", and "C:/../x" as "C:/x" because the drive is never popped.
  std::vector<View> names;
  int32_t climbs = 0;
  View last;
  for (View segment : segments) {
    // Skipping empty segments drops doubled slashes and lets "a/../" still count as ending in
    // "..".
    if (segment.empty()) continue;
    last = segment;
    if (segment == u".") continue;
    if (segment != u"..") {
      names.push_back(segment);
    } else if (!names.empty() && !(names.size() == 1 && names[0].size() == 2 && names[0][1] == u':')) {
      names.pop_back();
    } else if (relative && names.empty()) {
      ++climbs;
    }
  }
  String result;
  if (relative) {
    result = String(climbs > 0 ? u".." : u".");
    // Starts at 1 because the first ".." is already in result: "../../x" has two climbs and comes
    // back as "../../x", while "./a/../b" has none and becomes "./b".
    for (int32_t k = 1; k < climbs; ++k) result.appendChars(u"/..");
  }
  for (View name : names) {
    if (!result.isEmpty()) result.appendChars(u"/");
    result.append(make(name));
  }
  // A path that ends in "." or ".." names a folder, and so does the root.
  if (last == u"." || last == u".." || result.isEmpty()) type_ = UrlType::Folder;
  // Only the path changes: the parameters stay as they were.
  path_ = result;
  clearFileType();
}

void Url::getParameterString(String& out) const {
  UrlCodec codec;
  codec.encodeParameters(out, getParameters());
}

// Const callers such as getUrl with parameters may create the dictionary too. The reference stays
// with this url, so the answer must not outlive it.
IStringDictionary& Url::getParameters() const {
  if (!parameters_) parameters_ = adoptReference(CreateStringDictionary());
  return *parameters_;
}

void Url::setParameterString(const String& text) {
  UrlCodec codec;
  codec.decodeParameters(getParameters(), text);
}

// Takes at most one "/" off the end, and never from the path "/" itself. FromText derives the type
// from that slash; File and Folder set it and share the trimming with Unchanged, which leaves
// type_ alone. Any other value changes nothing.
void Url::applyType(int32_t type) {
  View p = view(path_);
  switch (type) {
    case UrlType::FromText:
      if (p.ends_with(u'/')) {
        type_ = UrlType::Folder;
        if (p.size() > 1) path_ = make(p.substr(0, p.size() - 1));
      } else {
        type_ = UrlType::File;
      }
      return;
    case UrlType::File:
    case UrlType::Folder:
      type_ = type;
      [[fallthrough]];
    case UrlType::Unchanged:
      if (p.size() > 1 && p.ends_with(u'/')) path_ = make(p.substr(0, p.size() - 1));
      return;
    default:
      return;
  }
}

// --- Object ------------------------------------------------------------------

bool Url::equals(const Object& other) const {
  // Parameters count here, so two urls that differ only in their query are not equal.
  if (other.canCast(&Url::kClassInfo)) return isEqualUrl(static_cast<const Url&>(other), true);
  return Object::equals(other);
}

bool Url::load(const Storage& storage) {
  Attributes& list = storage.getAttributes();
  Variant type;
  list.getAttribute(type, "type");
  String text;
  list.getString("url", text);
  setUrl(text, type.asInt());
  return true;
}

// Writes the type beside the text because the text alone cannot tell all cases apart: a file whose
// path is "a/" and a folder with path "a" both need the type to be read back correctly.
bool Url::save(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  String text;
  getUrl(text, true);
  list.setAttribute("type", Variant(type_), 0);
  list.setAttribute("url", Variant(text), 0);
  return true;
}

bool Url::getProperty(Variant& value, const CString& name) {
  if (name == "name") {
    String text;
    getName(text, true);
    value = Variant(text);
    return true;
  }
  if (name == "url") {
    String text;
    // Leaves the query out, unlike the "url" entry written by save.
    getUrl(text, false);
    value = Variant(text);
    return true;
  }
  return Object::getProperty(value, name);
}

bool Url::invokeMethod(Variant& result, IMessage& message) {
  const CString& method = message.getID();
  if (method == "ascend") {
    result = ascend();
    return true;
  }
  if (method == "descend") {
    String name;
    message.getArg(0).toString(name);
    bool folder = message.getArgCount() > 1 && message.getArg(1).asBool();
    result = descend(name, folder ? UrlType::Folder : UrlType::File);
    return true;
  }
  if (method == "makeUnique") {
    bool force = message.getArgCount() > 0 && message.getArg(0).asBool();
    FileLocation location;
    toLocation(*this, location);
    // The url takes the new location only when a unique name was found. makeUnique sets no result,
    // so a caller sees the outcome by reading the url.
    if (GetFileUtilities()->makeUniqueName(*GetFileSystem(), location, force)) fromLocation(*this, location);
    return true;
  }
  return Object::invokeMethod(result, message);
}

// --- locations ---------------------------------------------------------------

void Url::toLocation(const IUrl& url, FileLocation& out) {
  out.protocol = toUtf8(url.getProtocol());
  out.host = toUtf8(url.getHost());
  out.path = toUtf8(url.getPath());
  out.folder = url.getType() == UrlType::Folder;
}

bool Url::fromLocation(IUrl& url, const FileLocation& location) {
  String protocol, host, path;
  // All three texts are converted before the url is touched, so bad UTF-8 in any of them leaves it
  // unchanged. The parameters are not part of a location and stay as they were.
  if (!fromUtf8(location.protocol, protocol) || !fromUtf8(location.host, host) || !fromUtf8(location.path, path))
    return false;
  url.setProtocol(protocol);
  url.setHost(host);
  url.setPath(path, location.folder ? UrlType::Folder : UrlType::File);
  return true;
}

// --- ResourceUrl ---------------------------------------------------------------

ResourceUrl::ResourceUrl(const String& name) {
  protocol_ = String(u"resource");
  String host;
  fromUtf8(GetModuleIdentifier(nullptr), host);
  host_ = host;
  descend(name, UrlType::File);
}

ResourceUrl::ResourceUrl(const char* name) : ResourceUrl(String(name, TextEncoding::UTF8)) {}
