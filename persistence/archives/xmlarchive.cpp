/*
 * Turns attribute lists into XML documents and back. Saving recurses through writeList,
 * writeObject and writeQueue: plain values become XML attributes of an element, object values its
 * children. Loading runs a Reader over the stream; it keeps a stack of element contexts, collects
 * the content of a named element in a list and, when that element ends, makes the list a value of
 * the parent. What was read reaches the caller's list last, through mergeInto. Both directions
 * depend on valueText and parseValue staying inverse to each other.
 */
#include "persistence/archives/xmlarchive.h"

#include <string>
#include <vector>

#include "core/attributes/attribute.h"
#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/attributes/unqueuedvalue.h"
#include "core/object/classregistry.h"
#include "core/object/debug.h"
#include "core/object/objectreference.h"
#include "core/object/objectvalue.h"
#include "core/storage/memorystreamobject.h"
#include "core/storage/storage.h"
#include "persistence/archives/xmlparser.h"
#include "persistence/settings/configurationregistry.h"
#include "platform/system/locale/localemanager.h"
#include "platform/text/textlibrary.h"

namespace {

constexpr const char* kListElement = "List";
constexpr const char* kDataElement = "Data";
constexpr const char* kValueAttribute = "value";
constexpr const char* kIdAttribute = "x:id";
constexpr const char* kNamespaceAttribute = "xmlns:x";
constexpr const char* kCDataMember = "CDATA";
constexpr const char* kAttributesElement = "Attributes";

// The fixed names as text objects, made once.
struct Names {
  String list{kListElement};
  String data{kDataElement};
  String value{kValueAttribute};
  String id{kIdAttribute};
  String ns{kNamespaceAttribute};
  String attributes{kAttributesElement};
};
const Names& names() {
  // Built on the first call, not at program start, so it does not depend on the order in which
  // static objects of different files are initialised.
  static const Names n;
  return n;
}

// The attribute dictionary of one element.
class ElementAttributes {
 public:
  ElementAttributes() : dictionary_(adoptReference(CreateStringDictionary())) {}

  bool valid() const { return dictionary_ != nullptr; }
  // Also false when no dictionary could be made, so a caller that did not ask valid() first still
  // sees the failure.
  bool add(const String& key, const String& value) {
    return dictionary_ && dictionary_->appendEntry(*key.getText(), *value.getText()) == kResultOk;
  }
  const IStringDictionary* get() const { return dictionary_.get(); }

 private:
  ObjectReference<IStringDictionary> dictionary_;
};

String asciiString(const CString& text) { return String(text.str(), TextEncoding::ASCII); }

// Printable form of a class name from input, for the debug channel.
std::string printable(const char* text) {
  std::string out;
  // At most 64 characters are kept. Bytes from 0x80 up fail one of the two comparisons whether
  // char is signed or not, and so become '?'.
  for (const char* p = text; *p && out.size() < 64; ++p) out.push_back(*p >= 0x20 && *p < 0x7F ? *p : '?');
  return out;
}

// Drops prefix from text when text begins with it (exact); answers whether it did.
bool dropPrefix(String& text, const char* prefix) {
  String p(prefix);
  if (text.length() < p.length() || !text.subString(0, p.length()).equals(p)) return false;
  text = text.subString(p.length());
  return true;
}

bool differsIgnoringCase(const String& data, const char* value) {
  return data.compare(String(value), kStringIgnoreCase) != 0;
}

const char* platformArch() {
#if defined(__x86_64__)
  return "linux_x64";
#elif defined(__aarch64__)
  return "linux_arm64";
#elif defined(__i386__)
  return "linux_x86";
#else
  return "linux";
#endif
}

// The reader of one load: element contexts over the target list.
class Reader final : public XmlParser {
 public:
  Reader(XmlArchive& archive, const CString& rootName, Attributes& target)
      : archive_(archive), rootName_(asciiString(rootName)) {
    // The bottom context stands for the document. The root element is given the same list, so its
    // attributes and children land directly in the target.
    push(Context{kDocument, ObjectReference<Attributes>(&target), String(), String()});
  }
  ~Reader() override {
    while (!contexts_.empty()) pop();
    // With 11 refused elements, eight had a warning of their own and this line reports the other
    // 3.
    if (refused_ > kMaxWarnings)
      debugWarning("XML archive: %d more elements of classes not expected here were dropped\n",
                   refused_ - kMaxWarnings);
  }

  tresult startElement(const IString& nameText, IStringDictionary& attributes) override {
    // Skipped elements push nothing, and endElement pops nothing while skipping. The stack
    // therefore stays in step only when content is switched off and on again at the same depth.
    if (skip_) return kResultOk;
    String name(const_cast<IString*>(&nameText));
    // A reference into the vector: push may move the contexts, so it must not be used after a
    // push.
    Context& current = contexts_.back();
    if (current.kind == kDocument) {
      // Anything but kResultOk makes the parse fail, so a document with another root name is not
      // read at all.
      if (!name.equals(rootName_)) return kResultFalse;
      ObjectReference<Attributes> list = current.list;
      readAttributes(attributes, *list);
      push(Context{kRoot, std::move(list), name, idOf(attributes)});
      return kResultOk;
    }
    // A List has no list of its own; it shares its parent's and only contributes its id as the
    // queue name. A List with id "a" around two Data elements leaves two entries in the parent's
    // queue "a".
    if (name.equals(names().list)) {
      push(Context{kList, current.list, name, idOf(attributes)});
      return kResultOk;
    }
    // The element gets a separate list because its meaning is settled only at its end, when all
    // attributes and children have been collected.
    auto list = makeObject<Attributes>();
    readAttributes(attributes, *list);
    push(Context{kNamed, std::move(list), name, idOf(attributes)});
    return kResultOk;
  }

  tresult endElement(const IString&) override {
    // The document context is never popped, so back() stays valid after the pop. Only named
    // elements need finishing; the content of the root and of a List is already in the shared
    // list.
    if (skip_ || contexts_.size() < 2) return kResultOk;
    Context k = contexts_.back();  // keeps the list while the context is gone
    pop();
    Context& p = contexts_.back();
    if (k.kind == kNamed) finishElement(k, p);
    return kResultOk;
  }

  // Text may arrive in several pieces. The first creates the stream member, later ones find it and
  // append to it. A plain XML attribute of the same name is no object and is replaced by the
  // stream.
  tresult characterData(const char16_t* chars, int32_t count) override {
    if (skip_ || !(archive_.getFlags() & XmlArchive::kKeepCData) || contexts_.size() < 2) return kResultOk;
    Attributes& list = *contexts_.back().list;
    ObjectReference<IStream> stream;
    Variant member;
    if (list.getAttribute(member, CString(kCDataMember)) && member.isObject())
      stream = queryReference<IStream>(member.asObject());
    if (!stream) {
      auto fresh = makeObject<MemoryStreamObject>();
      Variant v;
      v.setObject(static_cast<IMemoryStream*>(fresh.get()));
      // Should this fail, fresh still owns the stream and releases it on return; only after
      // success may its reference be detached.
      if (!list.setAttribute(CString(kCDataMember), v, IAttributeList::kAdopt)) return kOutOfMemory;
      // The list holds the creation reference now; stream keeps one of its own.
      stream.assign(fresh.detach());
    }
    tresult result = kResultOk;
    if (archive_.getFlags() & XmlArchive::kCDataUtf8) {
      String text(chars, count);
      // One UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair takes four for its
      // two units. Two units thus get 7 bytes, one of them spare.
      std::string bytes(static_cast<size_t>(count) * 3 + 1, '\0');
      int32_t n = text.toCString(TextEncoding::UTF8, bytes.data(), static_cast<int32_t>(bytes.size()));
      if (n < 0 || stream->write(bytes.data(), n) != n) result = kResultFalse;
    } else {
      int32_t bytes = count * static_cast<int32_t>(sizeof(char16_t));
      if (stream->write(chars, bytes) != bytes) result = kResultFalse;
    }
    return result;
  }

  tresult processingInstruction(const IString& target, const IString& data) override {
    // Evaluated even while skipping; otherwise no later instruction could switch the content on
    // again.
    XmlArchive::evaluateInstruction(skip_, String(const_cast<IString*>(&target)), String(const_cast<IString*>(&data)));
    return kResultOk;
  }

 private:
  // kDocument and kRoot share the target list and kList shares its parent's; only kNamed has a
  // fresh list, which finishElement uses up.
  enum Kind : int32_t { kDocument = 0, kRoot = 1, kNamed = 2, kList = 3 };
  struct Context {
    Kind kind;
    ObjectReference<Attributes> list;
    String name;
    String id;
  };

  void push(Context c) { contexts_.push_back(std::move(c)); }
  void pop() { contexts_.pop_back(); }

  static String idOf(IStringDictionary& attributes) {
    IString* value = attributes.lookupValue(*names().id.getText());
    return value ? String(value) : String();
  }

  // The 8-bit member name of an XML attribute name. XML allows letters
  // beyond ASCII in names; each becomes '_' rather than a character no
  // writer takes in a name, so that what was read can be written again.
  static CString memberName(const String& key) {
    std::u16string ascii;
    for (int32_t i = 0, n = key.length(); i < n; ++i) {
      const char16_t c = key.charAt(i);
      if (c < 0x80) {
        ascii.push_back(c);
        continue;
      }
      ascii.push_back(u'_');
      // Steps over the second half of a surrogate pair, so one character beyond 16 bits gives one
      // '_', not two.
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && key.charAt(i + 1) >= 0xDC00 && key.charAt(i + 1) < 0xE000) ++i;
    }
    return CString(String(ascii.c_str(), static_cast<int32_t>(ascii.size())), TextEncoding::ASCII);
  }

  static void readAttributes(IStringDictionary& attributes, Attributes& list) {
    const String& id = names().id;
    int32_t count = attributes.countEntries();
    for (int32_t i = 0; i < count; ++i) {
      String key(attributes.getEntryKey(i));
      // The id belongs to the parent, which uses it as the member name; it is kept in the context
      // and not mixed with the element's own members.
      if (key.equals(id)) continue;
      Variant value;
      XmlArchive::parseValue(value, String(attributes.getEntryValue(i)));
      list.setAttribute(memberName(key), value, IAttributeList::kNone);
    }
  }

  // A named element ended: turn it into a value of its parent.
  void finishElement(Context& k, Context& p) {
    // The fixed names are tested before the class registry, so plain lists and Data elements need
    // no entry in the allowed classes.
    if (k.name.equals(names().attributes)) {
      // Passed by value, the argument has a reference of its own for store to hand over, while
      // k.list keeps its own.
      store(k, p, k.list);
      return;
    }
    if (k.name.equals(names().data)) {
      Variant value;
      // The result is not tested, so a Data element without a "value" attribute still queues an
      // entry.
      k.list->getAttribute(value, CString(kValueAttribute));
      // Outside a List the entry joins the queue with the empty name, the counterpart of
      // writeQueue leaving out the List element for such a queue.
      CString queueName = p.kind == kList ? CString(p.id, TextEncoding::ASCII) : CString();
      p.list->queueAttribute(queueName, value, IAttributeList::kNone);
      return;
    }
    CString className(k.name, TextEncoding::ASCII);
    const ClassInfo* info = ClassRegistry::instance().findClass(className.str());
    if (!info) return;  // unknown class: dropped with its subtree
    // Input names the class, so input must not pick it freely: only the
    // classes the caller expects in this document are made.
    if (!archive_.isObjectClass(*info)) {
      // Counting goes on past the limit, because the destructor reports the remainder.
      if (++refused_ <= kMaxWarnings)
        debugWarning("XML archive: element of class \"%s\" is not expected here; dropped\n",
                     printable(className.str()).c_str());
      return;
    }
    ObjectReference<Object> object = info->createObject();
    if (!object) return;  // abstract
    // Children end before their parent, so the nested objects are already in this list when load
    // reads it. An object whose load fails is dropped and the parse goes on.
    Storage storage(*k.list, &archive_);
    if (!object->load(storage)) return;
    store(k, p, std::move(object));
  }

  // Hands object to the parent's list.
  static void store(Context& k, Context& p, ObjectReference<Object> object) {
    bool ok;
    // Inside a List the List's id names the queue and the child's own id is ignored. Elsewhere a
    // child with an id becomes a member of that name, and one without joins the queue with the
    // empty name.
    if (p.kind == kList)
      ok = p.list->queueObject(CString(p.id, TextEncoding::ASCII), object.get(), IAttributeList::kAdopt);
    else if (k.id.isEmpty())
      ok = p.list->queueObject(CString(), object.get(), IAttributeList::kAdopt);
    else
      ok = p.list->setObject(CString(k.id, TextEncoding::ASCII), static_cast<IObject*>(object.get()),
                             IAttributeList::kAdopt);
    if (ok) object.detach();  // the parent's reference now
  }

  /// Most refused elements that get a warning of their own.
  static constexpr int32_t kMaxWarnings = 8;

  XmlArchive& archive_;
  String rootName_;
  bool skip_ = false;
  int32_t refused_ = 0;
  std::vector<Context> contexts_;
};

// Moves what a load read into the caller's list: plain values and objects are
// set (replacing a member of the same name), queue elements are appended to a
// queue the list already has.
void mergeInto(Attributes& target, Attributes& read) {
  for (int32_t i = 0; i < read.countAttributes(); ++i) {
    Attribute* a = read.at(i);
    const Variant& value = a->getValue();
    AttributeQueue* incoming = unknownCast<AttributeQueue>(value.asObject());
    // Two queues are joined in order: entries 1, 2 already there and 3 read give 1, 2, 3. A queue
    // read where the target has none is set as a whole.
    AttributeQueue* existing = incoming ? target.getQueue(a->getName()) : nullptr;
    if (existing) {
      for (int32_t j = 0; j < incoming->count(); ++j)
        target.queueAttribute(a->getName(), incoming->getEntry(j)->getValue(), IAttributeList::kShare);
    } else {
      target.setAttribute(a->getName(), value, IAttributeList::kShare);
    }
  }
}

}  // namespace

bool XmlArchive::isObjectClass(const ClassInfo& cls) const {
  // Null entries are passed over, and an empty list refuses all classes.
  for (const ClassInfo* allowed : objectClasses_)
    if (allowed && cls.isSubclassOf(allowed)) return true;
  return false;
}

// --- values ------------------------------------------------------------------

String XmlArchive::valueText(const Variant& value) {
  String text;
  value.toString(text);
  if (!value.isString()) return text;
  // A text that already begins with the marker needs a second one, because parseValue removes
  // exactly one.
  bool mark = text.charAt(0) == kStringMarker;
  if (!mark) {
    // Tries out what a reader would make of the text. If "007" parses as a number that prints as
    // "7", the texts differ and the marker is needed. A string "7" prints back the same, stays
    // unmarked and may return as a number.
    Variant parsed;
    parsed.fromString(text);
    if (!parsed.isString()) {
      String again;
      parsed.toString(again);
      mark = !again.equals(text);
    }
  }
  if (mark) {
    const char16_t marker[2] = {kStringMarker, 0};
    text.insert(0, String(marker));
  }
  return text;
}

void XmlArchive::parseValue(Variant& out, const String& text) {
  if (text.charAt(0) == kStringMarker) {
    out = Variant(text.subString(1));
    return;
  }
  out.fromString(text);
}

const char* XmlArchive::getLanguage() {
  // Runs once and keeps a copy, so the returned pointer stays valid, but a later change of
  // language goes unnoticed. Without a manager or a code the result is an empty text.
  static const std::string language = [] {
    ILocaleManager* manager = GetLocaleManager();
    const char* code = manager ? manager->getLanguage() : nullptr;
    return std::string(code ? code : "");
  }();
  return language.c_str();
}

// --- conditions ----------------------------------------------------------------

void XmlArchive::evaluateInstruction(bool& skip, const String& targetText, const String& data) {
  bool wasSkipping = skip;
  String target = targetText;
  // The order of the prefixes is fixed. "not:nested:platform" leaves the unknown target
  // "nested:platform", whose default of content on is then inverted to off.
  bool nested = dropPrefix(target, "nested:");
  bool negate = dropPrefix(target, "not:");
  bool off = false;
  // Empty data leaves off false whatever the target, which is how an instruction ends a
  // switched-off block. With "not:" in front the same instruction switches content off.
  if (!data.isEmpty()) {
    if (target.equals(String("platform"))) {
      off = differsIgnoringCase(data, "linux");
    } else if (target.equals(String("platform_arch"))) {
      off = differsIgnoringCase(data, platformArch());
    } else if (target.equals(String("platform64"))) {
      // An exact comparison: on a 64-bit build only "1" keeps content on.
      off = !data.equals(String(sizeof(void*) == 8 ? "1" : "0"));
    } else if (target.equals(String("config"))) {
      off = differsIgnoringCase(data, "release");
    } else if (target.equals(String("language"))) {
      // The data may name several languages: "en,de" is on when the current code is "de".
      off = !data.contains(String(getLanguage()));
    } else if (target.equals(String("defined"))) {
      Variant definitions;
      Configuration::Registry* registry = Configuration::Registry::instance();
      if (registry) registry->getValue(definitions, "XML.Parsers", "definitions");
      String text;
      definitions.toString(text);
      // The other way round than for language: the configured text must contain the data. As this
      // is a plain substring test, FOO is also met by a definition FOOBAR.
      off = !text.contains(data);
    }
  }
  // Inversion has to come before the nested rule. For "nested:not:platform" with "windows" inside
  // skipped content, off goes from true to false, then back to true. In reverse order the
  // inversion would switch content on inside the skipped block.
  if (negate) off = !off;
  if (nested && wasSkipping) off = true;
  skip = off;
}

// --- writing -------------------------------------------------------------------

bool XmlArchive::saveAttributes(const CString& rootName, const Attributes& list) {
  IStream* stream = getStream();
  if (!stream) return false;
  auto writer = adoptReference(CreateXmlWriter());
  if (!writer) return false;
  // The chain stops at the first failure, so endDocument is reached only after the whole list was
  // written. The root has no id.
  return writer->beginDocument(stream, TextEncoding::UTF8) == kResultOk &&
         writeList(*writer, list, asciiString(rootName), String()) && writer->endDocument() == kResultOk;
}

// Goes over the list twice. An element's XML attributes must be complete when it is started, so
// the first pass gathers the plain values and counts the objects; the second writes the objects as
// children.
bool XmlArchive::writeList(IXmlWriter& writer, const Attributes& list, const String& element, const String& id) {
  ElementAttributes attributes;
  if (!attributes.valid()) return false;
  // Depth 0 means that no element is open yet, so only the root can carry the declaration.
  bool declared = (getFlags() & kNamespace) && writer.getDepth() == 0;
  if (declared && !attributes.add(names().ns, String(kNamespaceUri))) return false;
  if (!id.isEmpty() && !attributes.add(names().id, id)) return false;
  int32_t objects = 0;
  int32_t count = list.countAttributes();
  for (int32_t i = 0; i < count; ++i) {
    Attribute* a = list.at(i);
    const Variant& value = a->getValue();
    if (value.isObject()) {
      // Also counts objects for which the second pass writes nothing, such as an empty queue; the
      // element then gets a separate end but no children.
      ++objects;
      continue;
    }
    // A root read with its declaration carries it as a member; it is written
    // once. A member named like the id attribute would not read back as one.
    if ((declared && a->getName() == kNamespaceAttribute) || a->getName() == kIdAttribute) continue;
    if (!attributes.add(asciiString(a->getName()), valueText(value))) return false;
  }
  // The last argument closes the element at once, so endElement must not follow when there are no
  // objects.
  if (writer.startElement(*element.getText(), attributes.get(), objects == 0) != kResultOk) return false;
  if (objects == 0) return true;

  for (int32_t i = 0; i < count; ++i) {
    Attribute* a = list.at(i);
    const Variant& value = a->getValue();
    if (!value.isObject()) continue;
    IUnknown* unknown = value.asObject();
    if (AttributeQueue* queue = unknownCast<AttributeQueue>(unknown)) {
      if (!writeQueue(writer, *queue, a->getName())) return false;
      continue;
    }
    if (a->getName() == kCDataMember) {
      // Without the flag the member is left out and saving still succeeds.
      if (!(getFlags() & kKeepCData)) continue;
      auto data = queryReference<IStream>(unknown);
      if (!data) return false;
      TextEncoding utf8 = TextEncoding::UTF8;
      // The encoding describes the stream's bytes, so kCDataUtf8 must be set as it was when
      // characterData filled the stream; null stands for UTF-16 units.
      if (writer.writeCData(data.get(), (getFlags() & kCDataUtf8) ? &utf8 : nullptr) != kResultOk) return false;
      continue;
    }
    // A null member is passed over, whereas an object that is no framework Object has no class to
    // name its element and fails the save.
    if (!unknown) continue;
    Object* object = unknownCast<Object>(unknown);
    if (!object) return false;
    if (!writeObject(writer, *object, asciiString(a->getName()))) return false;
  }
  return writer.endElement(*element.getText()) == kResultOk;
}

bool XmlArchive::writeObject(IXmlWriter& writer, Object& object, const String& id) {
  // An exact class test: a subclass of Attributes goes through its own save and is written under
  // its own class name.
  if (object.isClass(&Attributes::kClassInfo))
    return writeList(writer, static_cast<Attributes&>(object), names().attributes, id);
  // The object saves into a temporary list, which is then written like any other, so objects
  // nested in it recurse through writeList.
  Attributes saved;
  Storage storage(saved, this);
  if (!object.save(storage)) return false;
  return writeList(writer, saved, String(object.getClassInfo()->getPersistentName()), id);
}

bool XmlArchive::writeQueue(IXmlWriter& writer, const AttributeQueue& queue, const CString& name) {
  // Has to come before the List element is started, or an empty queue would leave an empty List
  // behind.
  if (queue.count() == 0) return true;
  const String& list = names().list;
  if (!name.isEmpty()) {
    ElementAttributes attributes;
    if (!attributes.add(names().id, asciiString(name))) return false;
    if (writer.startElement(*list.getText(), attributes.get(), false) != kResultOk) return false;
  }
  for (int32_t i = 0; i < queue.count(); ++i) {
    const Variant& value = queue.getEntry(i)->getValue();
    if (value.isObject()) {
      Object* object = unknownCast<Object>(value.asObject());
      // A null entry fails the save here, unlike a null member in writeList.
      if (!object || !writeObject(writer, *object, String())) return false;
      continue;
    }
    // Plain values keep their type marker, so a string "007" stays a string.
    ElementAttributes attributes;
    if (!attributes.add(names().value, valueText(value))) return false;
    if (writer.startElement(*names().data.getText(), attributes.get(), true) != kResultOk) return false;
  }
  if (!name.isEmpty() && writer.endElement(*list.getText()) != kResultOk) return false;
  return true;
}

// --- reading -------------------------------------------------------------------

bool XmlArchive::loadAttributes(const CString& rootName, Attributes& list) {
  if (!getStream()) return false;
  // Read into a list of our own first: a document that fails half-way adds
  // nothing to the caller's list.
  auto read = makeObject<Attributes>();
  tresult result;
  {
    // The inner scope destroys the reader, releasing its contexts and giving its closing warning,
    // before anything is merged.
    Reader reader(*this, rootName, *read);
    result = reader.parse(getStream(), (getFlags() & kParserOption) != 0);
  }
  // With kIgnoreParseErrors even a wrong root name answers true, though nothing was read and the
  // merge changes nothing.
  bool ok = result == kResultOk || (getFlags() & kIgnoreParseErrors);
  if (ok) mergeInto(list, *read);
  return ok;
}
