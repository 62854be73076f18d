/*
 * Holds sections of attributes, each found by its path, and moves them to and from a storage.
 * getSectionAttributes finds or makes a section, while save and load pass the whole set through
 * the storage's unnamed queue, with the check flags deciding what load accepts. Auto-save runs
 * over a signal channel: requestAutoSave sends a message, the sink made by enableAutoSave leads it
 * to notify, and notify calls flush. Observers are held by reference and told of restoring and
 * flushing.
 */
#include "persistence/settings/settings.h"

#include "core/attributes/attributes.h"
#include "core/attributes/unqueuedvalue.h"
#include "core/object/objectvalue.h"
#include "core/signals/message.h"
#include "core/signals/signalsink.h"
#include "core/signals/signalsource.h"
#include "core/storage/storage.h"
#include "persistence/archives/xmlarchive.h"
#include "persistence/settings/isettingsobserver.h"

namespace {
constexpr MethodRow kSettingsMethods[] = {{"getAttributes", "string", "Attributes"}, {nullptr, nullptr, nullptr}};
}  // namespace

DEFINE_CLASS(Settings, Object, "Settings", .methods = kSettingsMethods);

DEFINE_CLASS(Settings::Section, Object, "Settings::Section", .persistentName = "Section");

// --- Section -------------------------------------------------------------------

Settings::Section::Section(const Section& other) : Object(other), path_(other.path_) {
  if (other.attributes_) attributes_ = adoptReference(static_cast<Attributes*>(other.attributes_->clone()));
}

Attributes& Settings::Section::getAttributes() {
  // Made on first use, so a new section that was never asked for its attributes saves its path
  // alone.
  if (!attributes_) attributes_ = makeObject<Attributes>();
  return *attributes_;
}

int32_t Settings::Section::compare(const Object& other) const {
  // Uses the same path comparison as findSection, so ordering and lookup agree on which paths are
  // equal.
  if (other.canCast(&Section::kClassInfo)) return path_.compare(static_cast<const Section&>(other).path_, 0);
  return Object::compare(other);
}

bool Settings::Section::save(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  list.setString("path", path_);
  if (attributes_) list.queueObject(CString(), attributes_.get(), IAttributeList::kNone);
  return true;
}

bool Settings::Section::load(const Storage& storage) {
  Attributes& list = storage.getAttributes();
  path_ = list.getString(CString("path"));
  attributes_ = staticReferenceCast<Attributes>(list.unqueueObject(CString(), &Attributes::kClassInfo));
  return true;
}

// --- Settings ------------------------------------------------------------------

Settings::Settings(const String& name) : name_(name) { sections_.setOwnsElements(true); }

// Observers and the auto-save sink are not carried over from the other store.
Settings::Settings(const Settings& other)
    : Object(other),
      identity1_(other.identity1_),
      identity2_(other.identity2_),
      name_(other.name_),
      version_(other.version_),
      flags_(other.flags_),
      sections_(other.sections_) {
  sections_.setOwnsElements(true);
}

Settings::~Settings() {
  // The sink refers to this object as its observer, so it has to go before the object does.
  enableAutoSave(false);
  observers_.clear();
}

void Settings::setIdentity(const String& first, const String& second) {
  identity1_ = first;
  identity2_ = second;
}

Settings::Section* Settings::findSection(const String& path) const {
  // The scan relies on no order, because load appends sections as the file has them.
  for (int32_t i = 0; i < sections_.count(); ++i) {
    auto* s = static_cast<Section*>(sections_.at(i));
    if (s->getPath().compare(path, 0) == 0) return s;
  }
  return nullptr;
}

Attributes& Settings::getSectionAttributes(const String& path) {
  Section* section = findSection(path);
  if (!section) {
    section = new Section(path);
    // Out of memory the section stays unlisted, and alive: the answer must hold.
    (void)sections_.addSorted(section);
  }
  // The attributes belong to the section, so the reference should not be kept across load, which
  // empties the section list.
  return section->getAttributes();
}

void Settings::addObserver(ObjectReference<ISettingsObserver> observer) {
  if (observer) observers_.push_back(std::move(observer));
}

void Settings::removeObserver(ISettingsObserver* observer) {
  // Drops every entry of this observer, even if it was added more than once.
  observers_.remove_if([observer](const ObjectReference<ISettingsObserver>& o) { return o.get() == observer; });
}

void Settings::notifyRestored() {
  for (const ObjectReference<ISettingsObserver>& o : observers_) o->restored(*this);
}

void Settings::notifyFlushing() {
  for (const ObjectReference<ISettingsObserver>& o : observers_) o->flushing(*this);
}

void Settings::enableAutoSave(bool on) {
  if (on) {
    // A second call keeps the existing sink, so one request does not reach this store twice.
    if (autoSave_) return;
    autoSave_ = new SignalSink(CString(kChannel), asObserver());
    autoSave_->enable(true);
  } else if (autoSave_) {
    autoSave_->enable(false);
    delete autoSave_;
    autoSave_ = nullptr;
  }
}

void Settings::requestAutoSave() {
  Message message{CString(kAutoSaveMessage)};
  SignalSource(CString(kChannel)).signal(message);
}

// The base class has no file behind it and reports failure for both.
bool Settings::restore() { return false; }
bool Settings::flush() { return false; }

bool Settings::save(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  if (!name_.isEmpty()) list.setString("name", name_);
  list.setInt("version", version_);
  // Written only under the flag that also makes load compare it.
  if (flags_ & kCheckLanguage) list.setCString("language", CString(XmlArchive::getLanguage()));
  for (int32_t i = 0; i < sections_.count(); ++i) list.queueObject(CString(), sections_.at(i), IAttributeList::kShare);
  return true;
}

bool Settings::load(const Storage& storage) {
  Attributes& list = storage.getAttributes();
  String name = list.getString(CString("name"));
  int64_t version = list.getInt64("version");
  // All checks come before the first change, so a refused load leaves name, version and sections
  // as they were.
  if (flags_ & kCheckName) {
    if (!name.equals(name_)) return false;
  }
  if (flags_ & kCheckVersion) {
    // Compared in 64 bits, before any narrowing: a stored 4294967299 does not pass for version 3.
    if (version != version_) return false;
  }
  if (flags_ & kCheckLanguage) {
    CString language;
    list.getCString("language", language);
    if (!(language == XmlArchive::getLanguage())) return false;
  }
  if (!(flags_ & kCheckName)) name_ = name;
  if (!(flags_ & kCheckVersion)) version_ = static_cast<int32_t>(version);
  sections_.removeAll();
  // Sections in file order, up to the first entry that is no section.
  while (auto reference = list.unqueueReference(CString())) {
    Object* object = unknownCast<Object>(reference.get());
    // An entry that ends the loop is still held by reference and released with it; load then
    // succeeds with the sections read so far.
    if (!object || !object->canCast(&Section::kClassInfo) || !sections_.add(object)) break;
    reference.detach();  // the sections' reference now
  }
  return true;
}

void Settings::notify(ISubject*, IMessage& message) {
  if (message.getID() == kAutoSaveMessage) (void)flush();  // nobody to tell: the next save tries again
}

bool Settings::invokeMethod(Variant& result, IMessage& message) {
  if (message.getID() == "getAttributes") {
    String path = message.getArg(0).asString();
    // An unknown path makes a new section, so the caller gets an attribute list in either case.
    Attributes& list = getSectionAttributes(path);
    result.setObject(objectInterfaceOf(&list));
    return true;
  }
  return Object::invokeMethod(result, message);
}
