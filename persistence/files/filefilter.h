#pragma once
// A filter of files and folders by name pattern, read from an XML document
// such as "pluginfilter.xml":
//
//   <FileFilter filtermode="include">
//     <FileFilter.File name="a.dll" key="Application.identity" include="X"/>
//     <FileFilter.Folder name="Temp*"/>
//   </FileFilter>
//
// In include mode only names on the included lists pass; in exclude mode
// every name passes except those on the excluded lists. Each item may be
// conditional on a variable of the process-wide condition dictionary
// (getVariables): the item is wanted when the variable's value differs from
// "exclude" and, when "include" is set, equals it. Include mode keeps wanted
// items, exclude mode keeps unwanted ones. Conditions are evaluated while
// loading, so the variables must be set before.
//
// Patterns without "*" compare exactly (case-sensitive); patterns with "*"
// go through the file name filter.

#include <cstdint>

#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "persistence/archives/storableobject.h"
#include "persistence/files/ifilefilter.h"
#include "persistence/files/stringlist.h"

class IStringDictionary;

class FileFilter : public StorableObject, public IFileFilter {
  DECLARE_CLASS(FileFilter, StorableObject)
 public:
  enum FilterMode : int32_t { kExcludeMode = 0, kIncludeMode = 1 };

  /// An item of the document: a name pattern and its condition.
  class Item : public Object {
    DECLARE_CLASS(Item, Object)
   public:
    Item() = default;
    Item(const Item& other) = default;

    String name;     ///< exact name or pattern with "*"
    String key;      ///< the condition variable's name
    String include;  ///< the value the variable must have (empty: no demand)
    String exclude;  ///< the value for which the item is not wanted

    /// "name", "key", "include", "exclude" as texts; a missing one keeps the
    /// field. True.
    [[nodiscard]] bool load(const Storage& storage) override;
    /// Whether the item is wanted for the current variables.
    bool isWanted() const;
  };
  /// An item that applies to files ("FileFilter.File").
  class FileItem : public Item {
    DECLARE_CLASS(FileItem, Item)
   public:
    FileItem() = default;
  };
  /// An item that applies to folders ("FileFilter.Folder").
  class FolderItem : public Item {
    DECLARE_CLASS(FolderItem, Item)
   public:
    FolderItem() = default;
  };

  /// Exclude mode, no lists: everything passes.
  FileFilter() = default;
  /// Shares the four lists and copies the mode.
  FileFilter(const FileFilter& other);

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(StorableObject)

  /// The process-wide condition variables: a StringDictionary made on first
  /// use and released at process exit (lent).
  static IStringDictionary& getVariables();

  // IFileFilter
  bool matches(const IUrl& url) override;

  /// Reads "filtermode" and the items (see above). The lists of the mode
  /// read are replaced, those of the other mode kept. True.
  [[nodiscard]] bool load(const Storage& storage) override;

  int32_t getFilterMode() const { return filterMode_; }

 protected:
  /// Items ("FileFilter.File", "FileFilter.Folder").
  std::vector<const ClassInfo*> getElementClasses() const override { return {&Item::kClassInfo}; }

 private:
  static bool listMatches(const StringList* list, const String& name);

  int32_t filterMode_ = kExcludeMode;
  ObjectReference<StringList> excludedFolders_;
  ObjectReference<StringList> excludedFiles_;
  ObjectReference<StringList> includedFolders_;
  ObjectReference<StringList> includedFiles_;
};
