#include "persistence/persistencelibrary.h"

#include "core/object/classregistry.h"
#include "params/components/runtimeenvironment.h"
#include "params/paramslibrary.h"
#include "persistence/archives/xmlstorageclasses.h"
#include "persistence/dictionaries/association.h"
#include "persistence/dictionaries/cstringdictionary.h"
#include "persistence/dictionaries/stringdictionary.h"
#include "persistence/urls/boxedfiletype.h"
#include "persistence/urls/url.h"
#include "persistence/urls/urlwithtitle.h"

void PersistenceLibrary::registerLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  ParamsLibrary::registerLibrary();
  registerClasses(ClassRegistry::instance());
  // The runtime root loads its theme through this library's urls and files,
  // so its kernel functions enter here, after the parameter library.
  RuntimeEnvironment::registerRuntime();
}

// Urls, file types and dictionaries are values that documents store as
// elements of their class ("Url", "UrlWithTitle", "FileType"; a dictionary
// as its "Association" pairs) and scripts make by name. File and
// FileDescriptor objects are made by the code that hands them out, never
// from a document, so they are not entered.
void PersistenceLibrary::registerClasses(ClassRegistry& registry) {
  registry.registerClass(Url::kClassInfo);
  registry.registerClass(UrlWithTitle::kClassInfo);
  registry.registerClass(Boxed::FileType::kClassInfo);
  registry.registerClass(StringDictionary::kClassInfo);
  registry.registerClass(CStringDictionary::kClassInfo);
  registry.registerClass(Association::kClassInfo);
  XmlStorageClasses::registerClasses(registry);
}
