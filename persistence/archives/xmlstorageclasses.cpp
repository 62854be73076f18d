#include "persistence/archives/xmlstorageclasses.h"

#include "core/object/classregistry.h"
#include "persistence/files/filefilter.h"
#include "persistence/files/packageinfo.h"
#include "persistence/files/stringlist.h"
#include "persistence/settings/configurationloader.h"
#include "persistence/settings/settings.h"

// Only what a document format holds as an element of its class:
void XmlStorageClasses::registerClasses(ClassRegistry& registry) {
  registry.registerClass(StringList::kClassInfo);              // a list of texts stored in a document
  registry.registerClass(PackageInfo::kClassInfo);             // package metadata, read by name
  registry.registerClass(Settings::Section::kClassInfo);       // "Section": the sections of a settings file
  registry.registerClass(Configuration::Loader::kClassInfo);   // "Configuration" elements of documents
  registry.registerClass(FileFilter::kClassInfo);              // a filter stored inside another document
  registry.registerClass(FileFilter::FileItem::kClassInfo);    // "FileFilter.File": the items of a filter
  registry.registerClass(FileFilter::FolderItem::kClassInfo);  // "FileFilter.Folder"
  // Not entered: settings, the configuration registry and component, the
  // storable base, a package's resources and the item base are made by
  // code, never named by a document.
}
