#include "persistence/archives/xmlstorageclasses.h"

#include "core/object/classregistry.h"
#include "persistence/archives/storableobject.h"
#include "persistence/files/filefilter.h"
#include "persistence/files/packageinfo.h"
#include "persistence/files/packageresource.h"
#include "persistence/files/stringlist.h"
#include "persistence/settings/configurationcomponent.h"
#include "persistence/settings/configurationloader.h"
#include "persistence/settings/configurationregistry.h"
#include "persistence/settings/settings.h"
#include "persistence/settings/xmlsettings.h"

void XmlStorageClasses::registerClasses(ClassRegistry& registry) {
  registry.registerClass(StringList::kClassInfo);
  registry.registerClass(PackageInfo::kClassInfo);
  registry.registerClass(PackageResource::kClassInfo);
  registry.registerClass(StorableObject::kClassInfo);
  registry.registerClass(Settings::kClassInfo);
  registry.registerClass(XmlSettings::kClassInfo);
  registry.registerClass(Settings::Section::kClassInfo);
  registry.registerClass(Configuration::Registry::kClassInfo);
  registry.registerClass(Configuration::Loader::kClassInfo);
  registry.registerClass(ConfigurationComponent::kClassInfo);
  registry.registerClass(FileFilter::kClassInfo);
  registry.registerClass(FileFilter::Item::kClassInfo);
  registry.registerClass(FileFilter::FileItem::kClassInfo);
  registry.registerClass(FileFilter::FolderItem::kClassInfo);
}
