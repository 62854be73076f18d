#pragma once
// Settings kept in an XML file: the user settings file.
//
// The file lies in the system folder 'Apps' (or 'xAps' with
// kAlternateFolder) when both identity strings are empty, else in 'Sett'
// under a folder for each identity string that is set. It is named after the
// settings name made safe for the file system ("UserSettings" for an empty
// name) with the extension "settings". Its root element is "Settings".
//
// flush never leaves a missing or half-written file: the document is built
// in memory, written to a temporary file of its own beside the file (see
// FileReplacer), flushed to the disk and put in place with one rename; when any step fails the old file stays
// and flush answers false.
//
// A file that is there but cannot be read (empty, truncated, garbage, or an
// XML document of another kind) is never overwritten by the next flush:
// restore renames it to "<file name>.unreadable" (then ".unreadable-2",
// "-3", ...; never replacing a copy kept earlier, by this or another
// process), answers false and leaves the settings at their defaults. A file
// written by a newer version of the program (a "version" above the
// settings' own, with kCheckVersion) is kept aside the same way, as
// "<file name>.newer" (then "-2", ...), so that going back to an older
// version costs the newer one nothing. A file that reads but is refused
// otherwise (name, an older version, language) is ignored and replaced by
// the next flush, as intended for files of earlier versions.

#include "core/object/objectreference.h"
#include "persistence/settings/settings.h"

class FileType;
class Url;

class XmlSettings : public Settings {
  DECLARE_CLASS(XmlSettings, Settings)
 public:
  static constexpr const char* kRootName = "Settings";
  static constexpr const char* kDefaultFileName = "UserSettings";
  /// What the name of a kept unreadable file ends with.
  static constexpr const char* kUnreadableSuffix = ".unreadable";
  /// What the name of a kept file of a newer version ends with.
  static constexpr const char* kNewerSuffix = ".newer";

  /// Settings named name, without url yet (built on first use).
  explicit XmlSettings(const String& name = String());
  /// As Settings; the clone builds its own url.
  XmlSettings(const XmlSettings& other);
  ~XmlSettings() override;

  /// The process-wide user settings: on first call made with the empty name
  /// and auto-save on, and kept until the process exits. Lent.
  static XmlSettings& instance();
  /// The type of the user settings file ("User Settings", "settings",
  /// "text/xml", 'TEXT').
  static const FileType& getUserSettingsFileType();

  /// The file's url (built on first use; lent). Null when the settings
  /// folder cannot be had.
  const Url* getUrl();

  /// No file: true, nothing changes. Otherwise loads the file (root
  /// "Settings") and tells the observers; false, with the settings and
  /// observers untouched, when it cannot be read (the file is then kept
  /// aside, see above) or is refused (name, version, language).
  [[nodiscard]] bool restore() override;
  /// Whether the last restore found a file it could not read.
  bool wasUnreadable() const { return unreadable_; }
  /// Whether the last restore found a file of a newer version.
  bool wasNewer() const { return newer_; }
  /// The url under which the last restore kept an unreadable or newer file
  /// (lent); null when it kept none (nothing was wrong, or the rename
  /// failed).
  const Url* getKeptUrl() const { return kept_.get(); }
  /// Tells the observers, then writes the file as described above.
  [[nodiscard]] bool flush() override;

 private:
  /// Keeps the file beside it under its name and suffix (see above).
  void keepAside(const char* suffix);

  [[nodiscard]] bool buildUrl();
  ObjectReference<Url> url_;
  ObjectReference<Url> kept_;
  bool unreadable_ = false;
  bool newer_ = false;
};
