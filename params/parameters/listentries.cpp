#include "params/parameters/listentries.h"

#include <map>
#include <new>
#include <string>

#include "core/boxed/boxedstring.h"
#include "core/boxed/boxedvariant.h"
#include "core/text/string.h"

DEFINE_CLASS(ListEntries, Object, "ListEntries");

namespace {

/// A copy of entry that keeps what it shows: a titled value stays titled
/// (the box's own clone would drop the title).
ObjectReference<Object> copyEntry(const Object* entry) {
  if (const auto* titled = dynamic_cast<const Boxed::VariantWithTitle*>(entry))
    return adoptReference<Object>(new (std::nothrow) Boxed::VariantWithTitle(titled->getVariant(), titled->getTitle()));
  return adoptReference(entry->clone());
}

using TextsKey = std::vector<std::u16string>;

/// The frozen lists by their texts. Never destroyed: parameters may die
/// during exit, after function-local statics are gone.
std::map<TextsKey, ObjectReference<ListEntries>>& sharedLists() {
  static auto* lists = new std::map<TextsKey, ObjectReference<ListEntries>>;
  return *lists;
}

}  // namespace

ListEntries::ListEntries() { entries_.setOwnsElements(true); }

ListEntries::ListEntries(const ListEntries& other) : Object(other) {
  entries_.setOwnsElements(true);
  if (!entries_.setCapacity(other.entries_.count())) return;
  for (int32_t i = 0; i < other.entries_.count(); ++i) {
    auto copy = copyEntry(other.entries_.at(i));
    if (copy && entries_.add(copy.get())) copy.detach();  // the list's reference now
  }
}

bool ListEntries::hasTexts(const std::vector<String>& texts) const {
  if (static_cast<size_t>(entries_.count()) != texts.size()) return false;
  for (int32_t i = 0; i < entries_.count(); ++i) {
    const Object* entry = entries_.at(i);
    if (!entry || !entry->isClass(&Boxed::String::kClassInfo)) return false;
    if (!static_cast<const Boxed::String*>(entry)->getText().equals(texts[static_cast<size_t>(i)])) return false;
  }
  return true;
}

ObjectReference<ListEntries> ListEntries::shared(const std::vector<String>& texts) {
  auto& lists = sharedLists();
  const bool keep = texts.size() <= kMaxSharedEntries;
  TextsKey key;
  if (keep) {
    try {
      key.reserve(texts.size());
      for (const String& text : texts)
        key.emplace_back(text.data() ? std::u16string(text.data(), static_cast<size_t>(text.length())) : u"");
      if (auto it = lists.find(key); it != lists.end()) return it->second;
    } catch (const std::bad_alloc&) {
      return {};
    }
  }
  auto made = adoptReference(new (std::nothrow) ListEntries);
  if (!made) return {};
  made->entries_.setGrowthStep(1);  // a frozen list never grows: no spare slots
  if (!made->entries_.setCapacity(static_cast<int32_t>(texts.size()))) return {};
  for (const String& text : texts) {
    auto entry = adoptReference<Object>(new (std::nothrow) Boxed::String(text));
    if (!entry || !made->entries_.add(entry.get())) return {};
    entry.detach();  // the list's reference now
  }
  if (!keep || lists.size() >= kMaxShared) return made;
  try {
    lists.emplace(std::move(key), made);
    made->frozen_ = true;
  } catch (const std::bad_alloc&) {
    // Not shared, but still good for the asker.
  }
  return made;
}
