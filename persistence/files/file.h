#pragma once
// A file or folder named by a url, as scripts and skins see it: test,
// remove, rename, move and copy it. Keeps nothing open; every operation is
// one request to the system library's file system.
//
// Scripting: property "path" (read: a new Url object with a copy of the
// location; write: a url object's location, anything else the empty url);
// methods "exists", "remove"([toTrash], [recursive]), "rename"(newName),
// "moveTo"(dstPath), "copyTo"(dstPath), each answering a bool.

#include "core/object/object.h"
#include "persistence/urls/url.h"

class File : public Object {
  DECLARE_CLASS(File, Object)
 public:
  /// An empty url of type file.
  File() = default;
  explicit File(const IUrl& url) : url_(url) {}
  File(const File& other) = default;

  const Url& getUrl() const { return url_; }
  void setUrl(const IUrl& url) { url_.assign(url); }

  /// True when the file or folder is there.
  bool exists() const;
  /// Removes the file (the file call) or folder (the folder call); see the
  /// mode rules in file.cpp. True when it went.
  bool remove(int32_t argumentCount, bool first, bool second);
  /// Renames the last component to newName (a plain name); on success the
  /// url follows.
  [[nodiscard]] bool rename(const String& newName);
  /// Moves to destination; on success the url becomes a copy of it.
  [[nodiscard]] bool moveTo(const IUrl& destination);
  /// Copies to destination; the url stays.
  [[nodiscard]] bool copyTo(const IUrl& destination) const;

  bool getProperty(Variant& value, const CString& name) override;
  bool setProperty(const CString& name, const Variant& value) override;
  bool invokeMethod(Variant& result, IMessage& message) override;

 private:
  Url url_;
};
