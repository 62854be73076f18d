// Which classes the libraries enter in the class registry. A registered
// class can be made by any document or script that names it, so only the
// classes the object model lists as made by name are entered (this test
// program links every library that registers classes but the shell, whose
// own test checks its one class).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/boxed/boxedclasses.h"
#include "core/containers/containerclasses.h"
#include "core/object/classregistry.h"
#include "params/components/componentclasses.h"
#include "params/paramslibrary.h"
#include "persistence/persistencelibrary.h"
#include "remote/remotelibrary.h"

// Fills an empty registry through the libraries' own entry points, then looks up the name of each
// registered class in the list. The check runs one way: a registered class missing from the list
// fails, while a listed class that no library registers passes. A class newly entered in the
// registry therefore needs its name added here.
TEST(RegisteredClasses, OnlyThoseTheObjectModelMakesByName) {
  // Names are compared as whole strings, case and scope included: a class registered as
  // "Boxed::Point" needs exactly that entry, and "Point" would not match it.
  const std::set<std::string> listed = {"SpeakerGroupView",
                                        "SpeakerView",
                                        "SpeakerGroup",
                                        "SpeakerPosition",
                                        "Application",
                                        "Component",
                                        "ItemModel::BoxedEditInfo",
                                        "ListViewModel",
                                        "AliasParam",
                                        "CommandParam",
                                        "ScrollParam",
                                        "ColorParam",
                                        "ImageProvider",
                                        "ListParam",
                                        "MenuParam",
                                        "PaletteParam",
                                        "StringParam",
                                        "FloatParam",
                                        "IntParam",
                                        "Parameter",
                                        "Boxed::Point",
                                        "Boxed::Rect",
                                        "Boxed::MouseEvent",
                                        "Object",
                                        "AttributeQueue",
                                        "Attribute",
                                        "Attributes",
                                        "PersistentAttributes",
                                        "UrlWithTitle",
                                        "Url",
                                        "Boxed::FileType",
                                        "ObjectNode",
                                        "ObjectArray",
                                        "ObjectStack",
                                        "ObjectList",
                                        "ObjectHashTable",
                                        "Settings::Section",
                                        "FileFilter::FileItem",
                                        "FileFilter::FolderItem",
                                        "FileFilter",
                                        "Configuration::Loader",
                                        "Boxed::UID",
                                        "Boxed::Variant",
                                        "Boxed::String",
                                        "Boxed::DateTime",
                                        "Association",
                                        "StringDictionary",
                                        "CStringDictionary",
                                        "StringList",
                                        "DeepComponentAlias",
                                        "PackageInfo"};
  // A registry of the test's own, so that what it holds came from the six calls below and not from
  // registrations made elsewhere in the program.
  ClassRegistry registry;
  ContainerClasses::registerClasses(registry);
  BoxedClasses::registerClasses(registry);
  ParamsLibrary::registerClasses(registry);
  ComponentClasses::registerClasses(registry);
  PersistenceLibrary::registerClasses(registry);
  RemoteLibrary::registerClasses(registry);
  // Guards the loop below, which would pass without checking anything if the registry were empty.
  // At least 41 classes must be there, against 51 names in the list.
  EXPECT_GT(registry.countClasses(), 40);
  // The new iterator comes with a reference that belongs to the caller; adopting it takes that
  // reference over without adding another, and it is released when the test ends.
  auto it = adoptReference(registry.getTypeLibrary()->newIterator());
  while (!it->done()) {
    // A name that is not listed is reported and the loop goes on, so a single run shows all the
    // strays.
    const ClassInfo* cls = it->next();
    EXPECT_TRUE(listed.count(cls->getName())) << cls->getName() << " is registered by name";
  }
}
