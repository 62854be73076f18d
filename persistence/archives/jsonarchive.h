#pragma once
// The JSON archive: an Attributes tree as JSON text and back, through the
// text library's JSON writer and the archive's own parser (JsonTextParser).
//
// Mapping: the list handed to the archive is the top-level object; integers,
// doubles, texts and empty values are numbers, strings and null; a nested
// Attributes is a nested object, an AttributeQueue an array. Any other
// object is, with kTypedObjects, a nested object of its saved attributes
// followed by "__typeid" = its persistent class name, else null. Members keep
// the list's order; a bool is an integer 0 or 1. Member names are UTF-8
// bytes in the list and characters in the document, so a name such as
// "naïve" round-trips byte for byte. A name that is no UTF-8 fails the save:
// read back, any spelling of it would be another name. A name read with an
// escaped NUL fails the load, since a name ends at its first NUL.
//
// Typed objects from input: reading with kTypedObjects re-creates an object
// from a nested object's "__typeid" only when that class is the one set with
// setObjectClass (or derives from it). Input names a class; the caller
// decides which classes input may create. Any other registered class stays a
// list (with a warning on the debug channel), as an unknown name does.
//
// Bounds: containers nest at most kJsonMaxDepth deep, on writing and on
// reading (a top-level array one less, since it is kept as the attribute ""
// of the top-level list and must save again); documents and texts are bounded as the text library bounds its
// parsers. A tree deeper than that (or one that contains itself) fails to
// save instead of overflowing the stack.
//
// The archive lives on the caller's stack for one save or load; the stream
// is lent (see Archive).

#include <cstdint>

#include "core/object/objectreference.h"
#include "core/storage/archive.h"
#include "platform/text/iattributehandler.h"

class Attributes;
class AttributeQueue;
class ClassInfo;
class Variant;

class JsonArchive : public Archive {
 public:
  class Reader;

  // Flag bits this archive reads besides kTypedObjects.
  /// JSON: the text writer gets option 1 (compact text).
  static constexpr int32_t kCompactText = 0x02;
  /// UBJSON: the binary writer gets option 2.
  static constexpr int32_t kBinaryOption = 0x08;

  static constexpr const char* kMimeType = "application/json";
  /// The name under which a typed object records its class.
  static constexpr const char* kTypeIdName = "__typeid";

  /// Over stream (lent; see Archive).
  explicit JsonArchive(IStream* stream);
  ~JsonArchive() override;

  /// 2.
  int32_t getFormat() const override { return kJsonFormat; }
  /// True when kTypedObjects is clear.
  bool isAnonymous() const override;
  /// Writes list as one document (rootName is ignored). False when the
  /// stream is null, a writer event fails (the stream refused the output,
  /// the tree is nested too deep) or, with kTypedObjects, an object's save
  /// fails; what was written stays in the stream.
  [[nodiscard]] bool saveAttributes(const CString& rootName, const Attributes& list) override;
  /// Reads one document from the stream's position and adds its members to
  /// list (rootName is ignored); a top-level array becomes the attribute ""
  /// of list. False for a null stream or input that fails to parse (bad,
  /// truncated, too deep, too large): the values read before stay in list
  /// (typed objects among them re-created), and nothing list held before is
  /// removed.
  [[nodiscard]] bool loadAttributes(const CString& rootName, Attributes& list) override;

  /// A new writer over the stream (releasing it finishes the output); null
  /// when the stream is null.
  [[nodiscard]] virtual ObjectReference<IAttributeHandler> createWriter();

  /// Writes list through writer (lent) as one object with the empty name,
  /// by this archive's mapping and flags. False as saveAttributes.
  [[nodiscard]] bool writeObject(const Attributes& list, IAttributeHandler& writer);
  /// saveAttributes under the name the protocol and venue code use.
  [[nodiscard]] bool writeObject(const CString& rootName, const Attributes& list) {
    return saveAttributes(rootName, list);
  }

  /// The class (with its subclasses) that typed objects read with
  /// kTypedObjects may be re-created as; lent, must outlive the archive.
  /// Null (the default): none is re-created.
  void setObjectClass(const ClassInfo* base) { objectClass_ = base; }
  const ClassInfo* getObjectClass() const { return objectClass_; }

  /// Reads the UBJSON document of source (from position 0) and writes it to
  /// destination as JSON text, then seeks destination to 0. Flags 0: nothing
  /// is re-created, "__typeid" members travel as texts. False when source
  /// does not parse or destination refuses the output.
  [[nodiscard]] static bool convertUbjsonToJson(IStream* destination, IStream* source);
  /// The same from JSON text to UBJSON.
  [[nodiscard]] static bool convertJsonToUbjson(IStream* destination, IStream* source);

 protected:
  /// Parses the stream into reader; kResultOk on success.
  [[nodiscard]] virtual tresult parse(Reader& reader);

 private:
  [[nodiscard]] bool writeList(IAttributeHandler& writer, const Attributes& list, const char* name);
  [[nodiscard]] bool writeQueue(IAttributeHandler& writer, const AttributeQueue& queue, const char* name);
  [[nodiscard]] bool writeValue(IAttributeHandler& writer, const Variant& value, const char* name);
  [[nodiscard]] bool writePlain(IAttributeHandler& writer, const Variant& value, const char* name);

  const ClassInfo* objectClass_ = nullptr;
};
