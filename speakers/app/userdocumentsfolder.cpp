/*
 * Builds and, on request, creates per-user folders below the documents folder. make relies on
 * locate for the name check and the path, and both write the caller's URL only on success.
 */
#include "speakers/app/userdocumentsfolder.h"

#include <string>

#include "core/text/utf8.h"
#include "params/components/runtimeenvironment.h"
#include "persistence/urls/url.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/ifileutilities.h"
#include "platform/system/kernel/isystem.h"

bool UserDocumentsFolder::locate(const String& name, Url& out) {
  const std::string plain = toUtf8(name);
  // The name becomes a path step unchanged, so anything that is not a single folder step is
  // refused here; "a/b" fails, "DFU" passes.
  if (plain.empty() || plain == "." || plain == ".." || plain.find('/') != std::string::npos) return false;
  FileLocation documents;
  if (!GetSystem()->getLocation(SystemFolder::kDocuments, documents)) return false;
  Url url;
  if (!Url::fromLocation(url, documents)) return false;
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  std::string application = toUtf8(root.getTitle().isEmpty() ? root.getName() : root.getTitle());
  // Edits the string in place, as a title may hold characters that a folder name can't.
  GetFileUtilities()->makeLegalName(application);
  (void)url.descend(String("Korvalis"), UrlType::Folder);
  (void)url.descend(String(application.c_str(), TextEncoding::UTF8), UrlType::Folder);
  (void)url.descend(name, UrlType::Folder);
  out = url;
  return true;
}

bool UserDocumentsFolder::make(const String& name, Url& out) {
  Url url;
  if (!locate(name, url)) return false;
  FileLocation location;
  Url::toLocation(url, location);
  // createFolder runs only when nothing exists at the location, so repeated calls succeed.
  if (!GetFileSystem()->fileExists(location) && !GetFileSystem()->createFolder(location)) return false;
  out = url;
  return true;
}
