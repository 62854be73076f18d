#pragma once
// The archive of the framework's XML documents: stored objects, the user
// settings file and file filters.
//
// Document shape: the root element is named after the root name and carries
// the plain members of the root list as XML attributes. A nested list of
// exactly the class Attributes is a child "Attributes"; any other object is a
// child named after its class (persistent name, else name) holding what its
// save wrote; a queue is a child "List" whose elements are "Data" (plain
// values in "value"), "Attributes" or class elements. "x:id" carries the
// member name of a child. A queue under the empty name stands without "List"
// directly in its parent; an empty queue writes nothing.
//
// Strings whose text would read back as something else (a number printed
// differently, or a text that itself begins with the marker) are written
// with the marker U+FFF9 in front, in lists as well as in plain members, so
// "007" stays a string.
//
// Reading evaluates conditional processing instructions (see
// evaluateInstruction). A document that is malformed, too large or too deep,
// or whose root element has another name, fails and adds nothing to the
// target list (unless kIgnoreParseErrors is set).
//
// Objects from input: an element named after a class becomes an object of
// that class only when the caller expects it in this document (see
// setObjectClasses): input names the class, the caller decides which classes
// input may create. Any other class is refused with a warning on the debug
// channel and dropped with its subtree, as an unknown name is.

#include <cstdint>
#include <vector>

#include "core/storage/archive.h"
#include "core/text/string.h"

class IXmlWriter;
class Object;
class AttributeQueue;
class ClassInfo;

class XmlArchive : public Archive {
 public:
  /// Flag bits of this archive (set with setFlags after construction).
  enum XmlFlags : int32_t {
    kKeepCData = 0x01,          ///< character data kept in a stream member "CDATA" and written back as CDATA
    kCDataUtf8 = 0x02,          ///< that stream holds UTF-8 instead of UTF-16 code units
    kNamespace = 0x04,          ///< the root element carries "xmlns:x"
    kIgnoreParseErrors = 0x08,  ///< a parse error does not make loading fail
    kParserOption = 0x10,       ///< the parser drops white-space-only character data
  };

  /// The marker in front of a string that would not read back as itself.
  static constexpr char16_t kStringMarker = 0xFFF9;
  /// The value of "xmlns:x" written with kNamespace.
  static constexpr const char* kNamespaceUri = "urn:dovrin:framework";

  /// Over stream (lent); flags 0, empty mode, no context.
  explicit XmlArchive(IStream* stream) : Archive(stream) {}

  int32_t getFormat() const override { return kXmlFormat; }
  /// Always false: every object element is named after its class.
  bool isAnonymous() const override { return false; }
  /// Writes list as the document with root element rootName. False at the
  /// first writer error, for a member object that is no framework object,
  /// an object whose save fails or a queue element that is no object where
  /// one is expected; part of the document may be written then.
  [[nodiscard]] bool saveAttributes(const CString& rootName, const Attributes& list) override;
  /// Reads the document into list. False for a missing stream, a root
  /// element of another name or a malformed document (list unchanged), unless
  /// kIgnoreParseErrors is set, which keeps what was read before the error.
  [[nodiscard]] bool loadAttributes(const CString& rootName, Attributes& list) override;

  /// The classes whose elements a load may turn into objects: each listed
  /// class and its subclasses (lent records, which outlive the archive).
  /// Replaces the earlier list; empty (the default): none.
  void setObjectClasses(std::vector<const ClassInfo*> classes) { objectClasses_ = std::move(classes); }
  /// Whether a load may create objects of cls (see setObjectClasses).
  bool isObjectClass(const ClassInfo& cls) const;

  /// Evaluates one processing instruction of a conditional document: skip
  /// is the current state (true while content is switched off) and becomes
  /// the new one. Targets (exact; "nested:" and then "not:" may precede):
  /// "platform" (this platform is "linux"), "platform_arch" ("linux_x64" on
  /// 64-bit x86, "linux_arm64" on 64-bit ARM, "linux_x86" on 32-bit x86),
  /// "platform64" ("1" on a 64-bit build, "0" on a 32-bit one), "config"
  /// ("release"), "language" (data contains the current language code),
  /// "defined" (the configuration value XML.Parsers/definitions contains
  /// the data). With empty data, or for any other target, content is on.
  /// "not:" inverts the result; "nested:" keeps content off when it was off.
  static void evaluateInstruction(bool& skip, const String& target, const String& data);

  /// The text form of a plain value as written into a document: the
  /// Variant's text, with the marker in front for strings that would read
  /// back differently.
  static String valueText(const Variant& value);
  /// The value of an XML attribute text: a marked text is the string
  /// without the marker, any other text what ParseVariantString makes of it.
  static void parseValue(Variant& out, const String& text);

  /// The current language code (read once from the locale manager).
  static const char* getLanguage();

 private:
  [[nodiscard]] bool writeList(IXmlWriter& writer, const Attributes& list, const String& element, const String& id);
  [[nodiscard]] bool writeQueue(IXmlWriter& writer, const AttributeQueue& queue, const CString& name);
  [[nodiscard]] bool writeObject(IXmlWriter& writer, Object& object, const String& id);

  std::vector<const ClassInfo*> objectClasses_;
};
