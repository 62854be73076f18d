#include "persistence/archives/jsonarchivereader.h"

#include <string>

#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/object/classregistry.h"
#include "core/object/debug.h"
#include "core/object/objectreference.h"
#include "core/object/objectvalue.h"
#include "core/storage/storage.h"
#include "platform/text/jsonlibrary.h"

namespace {

// The UTF-8 form of a member name, as attribute names are kept (the writer
// turns it back into the same characters).
class Utf8Name {
 public:
  explicit Utf8Name(const IString& name) {
    // A UTF-16 unit takes at most three bytes (a pair of them four).
    const int64_t size = static_cast<int64_t>(name.length()) * 3 + 1;
    char* buffer = local_;
    if (size > static_cast<int64_t>(sizeof local_)) {
      heap_.resize(static_cast<size_t>(size));
      buffer = heap_.data();
    }
    // The parsers hand on names decoded from UTF-8, so this cannot fail;
    // should it, the name is empty.
    if (size > 0x7FFFFFFF || name.toCString(TextEncoding::UTF8, buffer, static_cast<int32_t>(size)) < 0) buffer[0] = 0;
    text_ = buffer;
  }
  const char* str() const { return text_; }

 private:
  char local_[256];
  std::string heap_;
  const char* text_;
};

// The Variant that the text library's value layout is (Variant wraps exactly
// that layout as its only member).
const Variant& asVariant(const VariantValue& value) { return *reinterpret_cast<const Variant*>(&value); }

Variant objectValue(Object* object) {
  Variant v;
  v.setObject(objectInterfaceOf(object));
  return v;
}

// Printable form of a class name from input, for the debug channel.
std::string printable(const char* text) {
  std::string out;
  for (const char* p = text; *p && out.size() < 64; ++p) out.push_back(*p >= 0x20 && *p < 0x7F ? *p : '?');
  return out;
}

}  // namespace

JsonArchive::Reader::Reader(Attributes& target, JsonArchive& archive)
    : stack_(kStackGrowthStep), target_(&target), archive_(&archive) {}

JsonArchive::Reader::~Reader() {
  if (!(archive_->getFlags() & kTypedObjects)) return;
  finishList(*target_, 0);
  if (refused_ > kMaxWarnings)
    debugWarning("JSON archive: %d more typed objects of classes not expected here were left as lists\n",
                 refused_ - kMaxWarnings);
}

tresult JsonArchive::Reader::queryInterface(const UID& iid, void** out) {
  return provideInterface<IAttributeHandler>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

bool JsonArchive::Reader::open(bool isObject, const char* name) {
  Entry entry;
  entry.isObject = isObject;
  ObjectReference<Object> container;
  if (isObject) {
    if (!top_) {
      // The top-level object fills the target itself.
      entry.list = target_;
      if (!stack_.add(entry)) return false;
      top_ = &stack_[stack_.count() - 1];
      return true;
    }
    auto list = makeObject<Attributes>();
    entry.list = list.get();
    container = std::move(list);
  } else {
    auto queue = makeObject<AttributeQueue>();
    entry.queue = queue.get();
    container = std::move(queue);
  }
  // The tree takes over the creation reference; when it cannot take the
  // container (out of memory), the reference is still ours.
  Variant value = objectValue(container.get());
  bool added;
  if (!top_)
    added = target_->setAttribute(CString(), value, IAttributeList::kAdopt);
  else if (top_->isObject)
    added = top_->list->setAttribute(names_.get(name), value, IAttributeList::kAdopt);
  else
    added = top_->queue->appendValue(value, IAttributeList::kAdopt);
  if (!added) return false;
  container.detach();  // the tree's reference now
  if (!stack_.add(entry)) return false;
  top_ = &stack_[stack_.count() - 1];
  return true;
}

bool JsonArchive::Reader::close() {
  if (!top_) return true;
  stack_.removeLast();
  top_ = stack_.isEmpty() ? nullptr : &stack_[stack_.count() - 1];
  return true;
}

bool JsonArchive::Reader::beginObject(const IString& name) { return open(true, Utf8Name(name).str()); }
bool JsonArchive::Reader::endObject(const IString&) { return close(); }
bool JsonArchive::Reader::beginArray(const IString& name) { return open(false, Utf8Name(name).str()); }
bool JsonArchive::Reader::endArray(const IString&) { return close(); }

bool JsonArchive::Reader::addValue(const char* name, const Variant& value) {
  if (!top_) return true;  // nothing open: dropped
  if (top_->isObject) return top_->list->setAttribute(names_.get(name), value, IAttributeList::kNone);
  return top_->queue->appendValue(value, IAttributeList::kNone);
}

bool JsonArchive::Reader::setValue(const char* name, const VariantValue& value) {
  return addValue(name, asVariant(value));
}

bool JsonArchive::Reader::setValue(const IString& name, const VariantValue& value) {
  return setValue(Utf8Name(name).str(), value);
}

void JsonArchive::Reader::finishList(Attributes& list, int32_t depth) {
  // What this reader built nests no deeper than the parsers allow; a list
  // the caller put into the target may, and is not followed further.
  if (depth > kJsonMaxDepth) return;
  for (int32_t i = 0, n = list.countAttributes(); i < n; ++i) {
    Attribute* a = list.at(i);
    if (Attributes* nested = objectOf<Attributes>(a->getValue())) {
      finishList(*nested, depth + 1);
      if (auto object = recreate(*nested)) a->setValue(objectValue(object.detach()), IAttributeList::kAdopt);
    } else if (AttributeQueue* queue = objectOf<AttributeQueue>(a->getValue())) {
      for (int32_t k = 0, m = queue->count(); k < m; ++k) {
        Attribute* e = queue->getEntry(k);
        Attributes* element = e ? objectOf<Attributes>(e->getValue()) : nullptr;
        if (!element) continue;
        finishList(*element, depth + 2);
        if (auto object = recreate(*element)) e->setValue(objectValue(object.detach()), IAttributeList::kAdopt);
      }
    }
  }
}

ObjectReference<Object> JsonArchive::Reader::recreate(Attributes& list) {
  CString typeId;
  list.getCString(kTypeIdName, typeId);
  if (typeId.isEmpty()) return nullptr;
  const ClassInfo* info = ClassRegistry::instance().findClass(typeId.str());
  if (!info) return nullptr;  // unknown: stays a list, as with any archive
  // Input names the class, so input must not pick it freely: only the class
  // the caller expects (and its subclasses) is made.
  const ClassInfo* allowed = archive_->getObjectClass();
  if (!allowed || !info->isSubclassOf(allowed)) {
    if (++refused_ <= kMaxWarnings)
      debugWarning("JSON archive: typed object of class \"%s\" is not expected here; left as a list\n",
                   printable(typeId.str()).c_str());
    return nullptr;
  }
  ObjectReference<Object> object = info->createObject();
  if (!object) return nullptr;
  Storage storage(list, archive_);
  if (!object->load(storage)) return nullptr;
  return object;
}
