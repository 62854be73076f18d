/*
 * Lets an object save and load itself as one whole XML document, with stream calls at the base and
 * file calls on top. The file calls turn a URL into a location and pass a stream to the stream
 * calls, which run a fresh XmlArchive under the class's name. Scripts reach the file calls through
 * invokeMethod.
 */
#include "persistence/archives/storableobject.h"

#include "core/object/objectreference.h"
#include "core/storage/memorystreamobject.h"
#include "core/values/variant.h"
#include "persistence/archives/xmlarchive.h"
#include "persistence/urls/filetype.h"
#include "persistence/urls/iurl.h"
#include "persistence/urls/url.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/filereplacer.h"

namespace {
constexpr MethodRow kStorableMethods[] = {
    {"saveToFile", "path", "bool"}, {"loadFromFile", "path", "bool"}, {nullptr, nullptr, nullptr}};

// Saving and loading both take the root name from here, so a class whose persistent name changes
// no longer loads the documents it wrote before.
CString rootNameOf(const Object& object) { return CString(object.getClassInfo()->getPersistentName()); }
}  // namespace

DEFINE_CLASS(StorableObject, Object, "StorableObject", .methods = kStorableMethods);

tresult StorableObject::queryInterface(const UID& iid, void** out) {
  return provideInterface<IStorable>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

bool StorableObject::getFileType(FileType& out) {
  FileTypeInfo info;
  // Without a registered "xml" type the fields are filled in by hand, so the answer is true either
  // way.
  if (GetFileTypeRegistry()->getFileTypeByExtension("xml", info)) {
    out = FileType::fromInfo(info);
  } else {
    out.clear();
    out.description = String("XML Document");
    out.extension = String("xml");
    out.mimeType = String("text/xml");
  }
  return true;
}

bool StorableObject::saveToStream(IStream* stream) {
  if (!stream) return false;
  XmlArchive archive(stream);
  return archive.saveObject(rootNameOf(*this), *this);
}

bool StorableObject::loadFromStream(IStream* stream) {
  if (!stream) return false;
  XmlArchive archive(stream);
  // Set before loadObject, because this list limits the classes that the document's elements may
  // become.
  archive.setObjectClasses(getElementClasses());
  return archive.loadObject(rootNameOf(*this), *this);
}

bool StorableObject::loadFromFile(const IUrl& url) {
  FileLocation location;
  Url::toLocation(url, location);
  auto stream = adoptReference(GetFileSystem()->openStream(location, kOpenRead));
  return stream && loadFromStream(stream.get());
}

bool StorableObject::saveToFile(const IUrl& url) {
  FileLocation location;
  Url::toLocation(url, location);
  if (!location.isFile() || location.folder) return false;
  // The whole document first, then the file replaced in one step: a save
  // that fails half-way must not cost the file that was there.
  auto document = makeObject<MemoryStreamObject>();
  // The && lets replace run only after a successful save, so the data and length it reads belong
  // to the finished document.
  return saveToStream(document.get()) &&
         FileReplacer::replace(location, document->getData(), static_cast<size_t>(document->getLength()));
}

bool StorableObject::invokeMethod(Variant& result, IMessage& message) {
  const CString& id = message.getID();
  bool save = id == "saveToFile";
  // Past this line, save being false means "loadFromFile".
  if (!save && !(id == "loadFromFile")) return Object::invokeMethod(result, message);
  bool ok = false;
  // An argument that offers no IUrl leaves ok false: the call still counts as handled, and the
  // script receives false.
  if (auto url = queryReference<IUrl>(message.getArg(0).asObject())) ok = save ? saveToFile(*url) : loadFromFile(*url);
  result = ok;
  return true;
}
