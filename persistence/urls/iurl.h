#pragma once
// The url interface: a location split into protocol, host and path, of type
// file or folder, with a cached file type and query parameters.
//
// Every operation reads another url only through this interface, so any
// implementation can be passed. Texts answered by reference are lent and
// valid until the url changes.

#include <cstdint>

#include "core/text/string.h"
#include "persistence/urls/filetype.h"
#include "platform/text/istringdictionary.h"

/// Values of the type argument taken by the path operations.
namespace UrlType {
inline constexpr int32_t FromText = 0;  ///< decide from the path: a trailing "/" makes a folder
inline constexpr int32_t File = 1;
inline constexpr int32_t Folder = 2;
inline constexpr int32_t Unchanged = -1;  ///< keep the current type
}  // namespace UrlType

class IUrl : public IUnknown {
 public:
  static constexpr UID iid{0xBFCA729D, 0x5097, 0x4B38, 0x9F, 0x15, 0x52, 0x13, 0xF9, 0x79, 0x00, 0xC4};

  /// A new plain url (count 1, the caller releases it) holding a copy. Named
  /// cloneUrl because Object::clone of the implementing object answers an
  /// Object.
  [[nodiscard]] virtual IUrl* cloneUrl() const = 0;
  /// Type, protocol, host, path, file type and parameters from other.
  virtual void assign(const IUrl& other) = 0;
  /// Same type, protocol, host ("localhost" counts as empty for "file") and
  /// path (one leading "/" ignored); with withParameters also the same
  /// parameters in the same order.
  virtual bool isEqualUrl(const IUrl& other, bool withParameters) const = 0;
  /// True when protocol, host and path are all empty.
  virtual bool isEmpty() const = 0;
  virtual int32_t getType() const = 0;
  /// out = protocol "://" host "/" path, "/" at the end of a folder, then
  /// "?" and the query text when withParameters and there are parameters.
  virtual void getUrl(String& out, bool withParameters) const = 0;
  /// Parses a text form; a "?" part replaces the parameters. Never fails.
  virtual void setUrl(const String& text, int32_t type) = 0;
  virtual const String& getProtocol() const = 0;
  virtual void setProtocol(const String& protocol) = 0;
  virtual const String& getHost() const = 0;
  virtual void setHost(const String& host) = 0;
  virtual const String& getPath() const = 0;
  virtual void setPath(const String& path, int32_t type) = 0;
  /// The path before its last "/" (empty without one).
  virtual void getFolderPath(String& out) const = 0;
  /// The last path component, with or without its extension.
  virtual void getName(String& out, bool withExtension) const = 0;
  /// Replaces the last path component.
  virtual void setName(const String& name, int32_t type) = 0;
  /// The extension in lower case; false when there is none.
  virtual bool getExtension(String& out) const = 0;
  virtual void setExtension(const String& extension, bool replace) = 0;
  /// The cached file type, filled from the file-type registry on first ask
  /// (folders answer their cache unchanged).
  virtual const FileType& getFileType() const = 0;
  virtual void setFileType(const FileType& fileType, bool replaceExtension) = 0;
  /// True for an empty path, "/" or a drive root ("C:", "C:/").
  virtual bool isRootPath() const = 0;
  /// True for the protocol "file".
  virtual bool isNativePath() const = 0;
  /// The native path (on Linux the POSIX path) into buffer, terminated. False
  /// when the path is empty, when there is no local form (a foreign host) or
  /// when it does not fit in capacity characters (buffer then holds "").
  virtual bool toNativePath(char16_t* buffer, int32_t capacity) const = 0;
  /// setNativePath of a terminated text (null counts as empty).
  virtual bool fromNativePath(const char16_t* text, int32_t type) = 0;
  /// The POSIX path as UTF-8 into buffer, terminated; false as toNativePath.
  virtual bool toPosixPath(char* buffer, int32_t capacity) const = 0;
  /// A "file" url of a POSIX path (UTF-8); false (nothing changed) for text
  /// that is not UTF-8.
  virtual bool fromPosixPath(const char* text, int32_t type) = 0;
  /// out = the native path; false (out empty) when there is no local form.
  virtual bool getNativePath(String& out) const = 0;
  /// A "file" url of a native (POSIX) path.
  virtual bool setNativePath(const String& text, int32_t type) = 0;
  virtual bool isAbsolute() const = 0;
  /// True for an empty path, ".", ".." or a path beginning "./" or "../".
  virtual bool isRelative() const = 0;
  /// Resolves this relative url against base.
  virtual bool makeAbsolute(const IUrl& base) = 0;
  /// Makes this url relative to base; false (nothing changed) when it does
  /// not lie below base.
  virtual bool makeRelative(const IUrl& base) = 0;
  /// Goes to the parent folder; false at a root or on an empty path.
  virtual bool ascend() = 0;
  /// Appends a path component; always true.
  virtual bool descend(const String& name, int32_t type) = 0;
  /// Flag 1 resolves "." and ".." segments; a relative path stays relative
  /// (its "./" in front, and the ".." that climb above its start, are kept).
  virtual void normalize(int32_t flags) = 0;
  /// The parameters as query text ("UTF8").
  virtual void getParameterString(String& out) const = 0;
  /// The parameter dictionary, created empty on first use; lent.
  virtual IStringDictionary& getParameters() const = 0;
  /// Replaces the parameters by those of a query text.
  virtual void setParameterString(const String& text) = 0;

 protected:
  ~IUrl() = default;
};
