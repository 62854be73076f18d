#pragma once
// A location of a file, folder or resource (see IUrl). All path arithmetic
// is done on text; only file types, case rules and unique names ask the
// system library.
//
// Text form: protocol "://" host "/" path ["?" query], e.g.
//   file:///home/user/Documents/a.venue     (protocol "file", empty host)
//   resource:///default.theme               (a resource of the program)
// Scripting: properties "name" and "url" (read only); methods "ascend",
// "descend"(name, [folder=false]) and "makeUnique"([forceSuffix=false]).

#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "persistence/urls/iurl.h"

struct FileLocation;

class Url : public Object, public IUrl {
  DECLARE_CLASS(Url, Object)
 public:
  /// An empty url of type file.
  Url();
  /// A copy (default construction, then assign).
  Url(const Url& other);
  explicit Url(const IUrl& other);
  /// setUrl(text, UrlType::File): always a file url.
  explicit Url(const String& text);
  ~Url() override;
  Url& operator=(const Url& other);

  /// The empty url shared by the whole run (assigned to reset a location).
  static const Url& getEmpty();

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// True when the type (through getType) is a folder.
  bool isFolder() const { return getType() == UrlType::Folder; }

  // IUrl
  [[nodiscard]] IUrl* cloneUrl() const override;
  void assign(const IUrl& other) override;
  bool isEqualUrl(const IUrl& other, bool withParameters) const override;
  bool isEmpty() const override;
  int32_t getType() const override { return type_; }
  void getUrl(String& out, bool withParameters) const override;
  void setUrl(const String& text, int32_t type) override;
  const String& getProtocol() const override { return protocol_; }
  void setProtocol(const String& protocol) override { protocol_ = protocol; }
  const String& getHost() const override { return host_; }
  void setHost(const String& host) override { host_ = host; }
  const String& getPath() const override { return path_; }
  void setPath(const String& path, int32_t type) override;
  void getFolderPath(String& out) const override;
  void getName(String& out, bool withExtension) const override;
  void setName(const String& name, int32_t type) override;
  bool getExtension(String& out) const override;
  void setExtension(const String& extension, bool replace) override;
  const FileType& getFileType() const override;
  void setFileType(const FileType& fileType, bool replaceExtension) override;
  bool isRootPath() const override;
  bool isNativePath() const override;
  bool toNativePath(char16_t* buffer, int32_t capacity) const override;
  bool fromNativePath(const char16_t* text, int32_t type) override;
  bool toPosixPath(char* buffer, int32_t capacity) const override;
  bool fromPosixPath(const char* text, int32_t type) override;
  bool getNativePath(String& out) const override;
  bool setNativePath(const String& text, int32_t type) override;
  bool isAbsolute() const override { return !isRelative(); }
  bool isRelative() const override;
  bool makeAbsolute(const IUrl& base) override;
  bool makeRelative(const IUrl& base) override;
  bool ascend() override;
  bool descend(const String& name, int32_t type) override;
  void normalize(int32_t flags) override;
  void getParameterString(String& out) const override;
  IStringDictionary& getParameters() const override;
  void setParameterString(const String& text) override;

  // Object
  /// Another Url: isEqualUrl(other, true); anything else: identity.
  bool equals(const Object& other) const override;
  /// Reads "type" (0 when missing) and "url" (empty when missing), then
  /// setUrl(url, type); true.
  [[nodiscard]] bool load(const Storage& storage) override;
  /// Writes "type" and "url" (with parameters); true.
  [[nodiscard]] bool save(Storage& storage) const override;
  bool getProperty(Variant& value, const CString& name) override;
  bool invokeMethod(Variant& result, IMessage& message) override;

  // --- the system library's view of a url ---
  /// out becomes the location of url (UTF-8 parts; folder for type 2).
  static void toLocation(const IUrl& url, FileLocation& out);
  /// url takes protocol, host and path of location (type folder or file);
  /// false (url unchanged) when a part is not UTF-8.
  static bool fromLocation(IUrl& url, const FileLocation& location);

 protected:
  /// The POSIX form of the path (see toPosixPath); false when there is none.
  bool posixText(String& out) const;
  void applyType(int32_t type);
  void clearFileType() const { fileType_.clear(); }

  int32_t type_ = UrlType::File;
  String protocol_;
  String host_;
  String path_;
  mutable FileType fileType_;
  mutable ObjectReference<IStringDictionary> parameters_;  // made on first use
};

/// A url of a resource compiled into the program: "resource:///name". It
/// reports the class of Url, and its clone is a plain Url.
class ResourceUrl : public Url {
 public:
  /// Protocol "resource", host the program's module identifier (empty), then
  /// descend(name, UrlType::File).
  explicit ResourceUrl(const String& name);
  explicit ResourceUrl(const char* name);
};
