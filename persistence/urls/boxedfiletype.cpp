/*
 * Wraps a plain file type record so that it can be compared, hashed, shown and archived like other
 * framework objects. Equality and hash both look at the extension alone, so two records that
 * differ only in description, MIME type or codes count as equal.
 */
#include "persistence/urls/boxedfiletype.h"

#include "core/attributes/attributes.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"

DEFINE_CLASS(Boxed::FileType, Object, "Boxed::FileType", .persistentName = "FileType");

namespace Boxed {

bool FileType::equals(const Object& other) const {
  if (other.canCast(&FileType::kClassInfo))
    return type_.extension.compare(static_cast<const FileType&>(other).type_.extension, kStringIgnoreCase) == 0;
  return Object::equals(other);
}

// Fills a fresh record and then replaces type_ whole, so an entry missing from the list ends up
// empty or 0 instead of keeping its earlier value.
bool FileType::load(const Storage& storage) {
  Attributes& list = storage.getAttributes();
  ::FileType t;
  list.getString("description", t.description);
  list.getString("extension", t.extension);
  list.getString("mimeType", t.mimeType);
  Variant code;
  // Read as 64 bits so that a code above 0x7FFFFFFF survives the trip back to uint32_t.
  if (list.getAttribute(code, "macType")) t.macType = static_cast<uint32_t>(code.asInt64());
  code.clear();
  if (list.getAttribute(code, "macCreator")) t.macCreator = static_cast<uint32_t>(code.asInt64());
  type_ = t;
  return true;
}

bool FileType::save(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  if (!type_.description.isEmpty()) list.setAttribute("description", Variant(type_.description), 0);
  if (!type_.extension.isEmpty()) list.setAttribute("extension", Variant(type_.extension), 0);
  if (!type_.mimeType.isEmpty()) list.setAttribute("mimeType", Variant(type_.mimeType), 0);
  if (type_.macType) list.setAttribute("macType", Variant(type_.macType), 0);
  if (type_.macCreator) list.setAttribute("macCreator", Variant(type_.macCreator), 0);
  return true;
}

bool FileType::toString(::String& out, int32_t) const {
  out = type_.description;
  return true;
}

int32_t FileType::hash(int32_t size) const {
  if (size <= 0) return 0;
  // Clearing the top bit keeps the result within 0 to size - 1: a hash of 0x80000005 with size 4
  // becomes 5, then 1.
  return static_cast<int32_t>((type_.extension.hash() & 0x7FFFFFFF) % static_cast<uint32_t>(size));
}

}  // namespace Boxed
