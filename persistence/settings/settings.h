#pragma once
// A store of named sections, each an attribute list; the base of the user
// settings file (XmlSettings).
//
// Sections are kept sorted by path; what callers keep in a section's list is
// saved at the next flush. Observers hear when the settings were restored and
// when they are about to be flushed. With auto-save enabled the settings flush
// whenever "AutoSaveSettings" is signalled on the channel "Orvo.Settings".
//
// Archive form (save and load through a Storage): "name" (when not empty),
// "version", "language" (with kCheckLanguage), then the sections queued under
// the empty name, each saving "path" and its list queued under the empty
// name.

#include <cstdint>
#include <list>

#include "core/attributes/attributes.h"
#include "core/containers/objectlist.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"

class ISettingsObserver;
class SignalSink;

class Settings : public Object {
  DECLARE_CLASS(Settings, Object)
 public:
  /// Flag bits.
  enum Flags : int32_t {
    kCheckName = 0x01,        ///< the file's "name" must equal the name (else loading takes it)
    kCheckVersion = 0x02,     ///< the file's "version" must equal the version (else loading takes it)
    kCheckLanguage = 0x04,    ///< "language" is written and must equal the current language when loading
    kAlternateFolder = 0x08,  ///< the file lies in the folder 'xAps' instead of 'Apps'
  };

  static constexpr const char* kChannel = "Orvo.Settings";
  static constexpr const char* kAutoSaveMessage = "AutoSaveSettings";

  /// One named section: a path and its attribute list (made on first use).
  class Section : public Object {
    DECLARE_CLASS(Section, Object)
   public:
    Section() = default;
    explicit Section(const String& path) : path_(path) {}
    /// A deep copy of the list.
    Section(const Section& other);

    const String& getPath() const { return path_; }
    /// The list, made when missing (owned by the section; lent).
    Attributes& getAttributes();
    /// The list or null (lent).
    Attributes* findAttributes() const { return attributes_.get(); }

    /// Another section: by path (exact text order); anything else: address order.
    int32_t compare(const Object& other) const override;
    /// "path", then the list (when there is one) queued under the empty name.
    [[nodiscard]] bool save(Storage& storage) const override;
    /// "path", and the first list queued under the empty name (or none).
    [[nodiscard]] bool load(const Storage& storage) override;

   private:
    String path_;
    ObjectReference<Attributes> attributes_;
  };

  /// Identity strings empty, version 1, flags kCheckName | kCheckVersion.
  explicit Settings(const String& name = String());
  /// Name, identity strings, version, flags and a deep copy of the sections;
  /// no observers and no auto-save of its own.
  Settings(const Settings& other);
  /// Disables auto-save, releases the observers and the sections.
  ~Settings() override;

  const String& getName() const { return name_; }
  void setName(const String& name) { name_ = name; }
  int32_t getVersion() const { return version_; }
  void setVersion(int32_t version) { version_ = version; }
  int32_t getFlags() const { return flags_; }
  void setFlags(int32_t flags) { flags_ = flags; }
  /// The identity strings that name sub-folders of the settings folder.
  void setIdentity(const String& first, const String& second);
  const String& getIdentity(int32_t index) const { return index == 0 ? identity1_ : identity2_; }

  /// The first section with exactly that path (lent), or null.
  Section* findSection(const String& path) const;
  /// The list of the section with that path (lent); a missing section is made
  /// and inserted in path order.
  Attributes& getSectionAttributes(const String& path);
  /// The sections (lent).
  const ObjectList& getSections() const { return sections_; }

  /// Appends observer, which the settings hold from now on (null ignored).
  void addObserver(ObjectReference<ISettingsObserver> observer);
  using Object::addObserver;
  /// Lets go of observer (lent for the call); nothing when it is not held.
  void removeObserver(ISettingsObserver* observer);
  using Object::removeObserver;

  /// On: observes the channel "Orvo.Settings" (nothing when already on);
  /// off: stops observing.
  void enableAutoSave(bool on);
  bool isAutoSaveEnabled() const { return autoSave_ != nullptr; }
  /// Signals "AutoSaveSettings" on "Orvo.Settings": every settings object
  /// with auto-save on flushes.
  static void requestAutoSave();

  /// Reads the settings from their file. Base: false.
  [[nodiscard]] virtual bool restore();
  /// Writes the settings to their file. Base: false.
  [[nodiscard]] virtual bool flush();

  [[nodiscard]] bool save(Storage& storage) const override;
  /// False, with the sections untouched, when the name, version or language
  /// in the list is refused by the flags.
  [[nodiscard]] bool load(const Storage& storage) override;

  /// "AutoSaveSettings" calls flush; other messages are ignored.
  void notify(ISubject* subject, IMessage& message) override;
  /// "getAttributes"(path): the section's list (made when missing), lent.
  bool invokeMethod(Variant& result, IMessage& message) override;

 protected:
  void notifyRestored();
  void notifyFlushing();

 private:
  String identity1_;
  String identity2_;
  String name_;
  int32_t version_ = 1;
  int32_t flags_ = kCheckName | kCheckVersion;
  ObjectList sections_;
  std::list<ObjectReference<ISettingsObserver>> observers_;
  SignalSink* autoSave_ = nullptr;
};
