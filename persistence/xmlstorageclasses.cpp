/*
 * Enters the persistence classes in the ClassRegistry that the caller supplies, by handing over
 * the kClassInfo of each one. It keeps no state of its own.
 */
#include "persistence/xmlstorageclasses.h"

#include "core/classregistry.h"
#include "persistence/configurationcomponent.h"
#include "persistence/configurationloader.h"
#include "persistence/configurationregistry.h"
#include "persistence/filefilter.h"
#include "persistence/packageinfo.h"
#include "persistence/packageresource.h"
#include "persistence/settings.h"
#include "persistence/storableobject.h"
#include "persistence/stringlist.h"
#include "persistence/xmlsettings.h"

void XmlStorageClasses::registerClasses(ClassRegistry& registry) {
  registry.registerClass(StringList::kClassInfo);
  registry.registerClass(PackageInfo::kClassInfo);
  registry.registerClass(PackageResource::kClassInfo);
  registry.registerClass(StorableObject::kClassInfo);
  registry.registerClass(Settings::kClassInfo);
  registry.registerClass(XmlSettings::kClassInfo);
  // Nested classes such as Section and the FileFilter items carry their own kClassInfo, so each
  // needs its own call besides that of the enclosing class. A new class needs both its header
  // above and a line here.
  registry.registerClass(Settings::Section::kClassInfo);
  registry.registerClass(Configuration::Registry::kClassInfo);
  registry.registerClass(Configuration::Loader::kClassInfo);
  registry.registerClass(ConfigurationComponent::kClassInfo);
  registry.registerClass(FileFilter::kClassInfo);
  registry.registerClass(FileFilter::Item::kClassInfo);
  registry.registerClass(FileFilter::FileItem::kClassInfo);
  registry.registerClass(FileFilter::FolderItem::kClassInfo);
}
