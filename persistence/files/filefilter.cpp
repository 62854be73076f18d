/*
 * Decides by name whether a file or folder passes, using lists built while loading a document.
 * Load takes items off the storage's queue, tests each one's condition against the shared
 * variables, and puts the name of those that count on the file or folder list of the current mode.
 * Matches then picks one list by mode and url type and tries its patterns in turn. Since
 * conditions are settled during load, later changes to the variables do not alter lists already
 * built.
 */
#include "persistence/files/filefilter.h"

#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/storage/storage.h"
#include "persistence/dictionaries/stringdictionary.h"
#include "persistence/files/filenamefilter.h"
#include "persistence/files/ifilenamefilter.h"
#include "persistence/files/stringlist.h"
#include "persistence/urls/iurl.h"
#include "persistence/urls/url.h"
#include "platform/text/istringdictionary.h"

DEFINE_CLASS(FileFilter, StorableObject, "FileFilter");
DEFINE_CLASS(FileFilter::Item, Object, "FileFilter::Item");
DEFINE_CLASS(FileFilter::FileItem, FileFilter::Item, "FileFilter::FileItem", .persistentName = "FileFilter.File");
DEFINE_CLASS(FileFilter::FolderItem, FileFilter::Item, "FileFilter::FolderItem", .persistentName = "FileFilter.Folder");

namespace {

void readText(const Attributes& list, const char* name, String& field) {
  CString key(name);
  if (list.contains(key)) field = list.getString(key);
}

// Replaces list by a new empty list.
void renew(ObjectReference<StringList>& list) { list = makeObject<StringList>(); }

bool hasWildcard(const String& pattern) { return pattern.contains(String("*")); }

}  // namespace

// --- items ---------------------------------------------------------------------

bool FileFilter::Item::load(const Storage& storage) {
  const Attributes& list = storage.getAttributes();
  readText(list, "name", name);
  readText(list, "key", key);
  readText(list, "include", include);
  readText(list, "exclude", exclude);
  return true;
}

bool FileFilter::Item::isWanted() const {
  String value;
  if (!key.isEmpty()) {
    if (IString* v = getVariables().lookupValue(*key.getText())) value = String(v);
  }
  // With no key, or an unset variable, value is empty. An item without any condition therefore
  // equals its empty exclude and counts as unwanted: exclude mode lists it, include mode drops it.
  if (value.equals(exclude)) return false;
  return include.isEmpty() || value.equals(include);
}

// --- filter --------------------------------------------------------------------

FileFilter::FileFilter(const FileFilter& other)
    : StorableObject(other),
      IFileFilter(),
      filterMode_(other.filterMode_),
      excludedFolders_(other.excludedFolders_),
      excludedFiles_(other.excludedFiles_),
      includedFolders_(other.includedFolders_),
      includedFiles_(other.includedFiles_) {}

tresult FileFilter::queryInterface(const UID& iid, void** out) {
  return provideInterface<IFileFilter>(this, iid, out) ? kResultOk : StorableObject::queryInterface(iid, out);
}

IStringDictionary& FileFilter::getVariables() {
  // Released when the process ends.
  static const ObjectReference<StringDictionary> variables = makeObject<StringDictionary>();
  return *variables;
}

bool FileFilter::load(const Storage& storage) {
  Attributes& list = storage.getAttributes();
  CString mode;
  list.getCString("filtermode", mode);
  // A missing mode or any text other than "include" means exclude mode.
  filterMode_ = mode == "include" ? kIncludeMode : kExcludeMode;
  bool include = filterMode_ == kIncludeMode;
  // New lists are made instead of clearing the old ones, because copies of a filter share their
  // list objects and would lose their entries too. This also ensures that the target list below is
  // not null.
  if (include) {
    renew(includedFolders_);
    renew(includedFiles_);
  } else {
    renew(excludedFolders_);
    renew(excludedFiles_);
  }
  // Items in document order, up to the first entry that is no item.
  while (auto reference = list.unqueueReference(CString())) {
    Object* object = unknownCast<Object>(reference.get());
    // The entry that ends the loop has already been taken off the queue.
    if (!object || !object->canCast(&Item::kClassInfo)) break;
    auto* item = static_cast<Item*>(object);
    bool folder = item->canCast(&FolderItem::kClassInfo);
    // Include mode keeps items whose condition holds, exclude mode those whose condition fails.
    // With include="X" and the variable set to X, the item is listed only in include mode.
    if (item->isWanted() == include) {
      StringList* target = include ? (folder ? includedFolders_ : includedFiles_).get()
                                   : (folder ? excludedFolders_ : excludedFiles_).get();
      target->addString(item->name);
    }
  }
  return true;
}

bool FileFilter::listMatches(const StringList* list, const String& name) {
  // A list that was never loaded matches nothing, so include mode then rejects every name and
  // exclude mode passes every name.
  if (!list) return false;
  for (int32_t i = 0; i < list->count(); ++i) {
    String pattern = list->getStringAt(i);
    // Exact patterns are compared here because FileNameFilter searches for plain patterns inside
    // the name: "a.dll" would also match "data.dll".
    if (!hasWildcard(pattern)) {
      if (pattern.compare(name, 0) == 0) return true;
      continue;
    }
    auto filter = FileNameFilter::create(Url::getEmpty(), pattern);
    if (filter && filter->matches(name)) return true;
  }
  return false;
}

bool FileFilter::matches(const IUrl& url) {
  String name;
  url.getName(name, true);
  bool folder = url.getType() == 2;
  if (filterMode_ == kIncludeMode) return listMatches((folder ? includedFolders_ : includedFiles_).get(), name);
  return !listMatches((folder ? excludedFolders_ : excludedFiles_).get(), name);
}
