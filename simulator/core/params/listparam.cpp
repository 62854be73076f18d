/*
 * Gives a numeric parameter its texts by using the value as an index into an entry list. Storage,
 * clamping, rounding and notification stay in NumericParam; this class changes how text is written
 * and read. A unit formatter, when there is one, takes over both directions and the entries are
 * not consulted.
 */
#include "simulator/core/params/listparam.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace Core::Portable {

namespace {

// The row's entry count: (int)maximum + 1 with a table, none without.
int entryCountOf(const ParamDescriptor* row) {
  if (row->strings == nullptr) return 0;
  float maximum = row->maxValue;
  if (!(maximum >= 0.f) || maximum > 65535.f)
    return 0;  // a table row never says this; reading past the table is worse than no entries
  // The maximum is truncated before one is added: 3 gives 4 entries, 2.7 gives 3.
  return int(maximum) + 1;
}

}  // namespace

ListParam::SharedList::SharedList(const char* const* table, int count) : table(table), entryCount(count) {}

int ListParam::SharedList::count() const { return entryCount; }

const char* ListParam::SharedList::at(int index) const {
  if (table == nullptr || index < 0 || index >= entryCount) return nullptr;
  return table[index];
}

// The entry count is taken once, here, so a later setMax moves the value limit but not the number
// of entries.
ListParam::ListParam(const ParamDescriptor* descriptor)
    : NumericParam(descriptor), sharedList(descriptor->strings, entryCountOf(descriptor)) {}

ListParam::~ListParam() { delete replacement; }

void* ListParam::cast(TypeId type) {
  if (type == typeId("LPar")) return static_cast<ListParam*>(this);
  return NumericParam::cast(type);
}

const ListParam::StringList& ListParam::getEntries() const {
  if (replacement != nullptr) return *replacement;
  return sharedList;
}

void ListParam::getString(char* buffer, int size) const {
  if (buffer == nullptr || size <= 0) return;
  buffer[0] = '\0';
  if (formatUnit(buffer, size)) return;
  const StringList& entries = getEntries();
  // With 4 entries the values 0 to 3 pass; a value outside the list leaves the text empty.
  if (!(value >= 0.f) || value >= float(entries.count())) return;
  const char* entry = entries.at(int(value));
  if (entry != nullptr) std::snprintf(buffer, size_t(size), "%s", entry);
}

void ListParam::setString(const char* text, bool edit) {
  if (text == nullptr) text = "";
  if (formatter != nullptr) {
    float result = 0.f;
    if (scanUnit(text, result)) setValue(result, edit);
    return;
  }
  const StringList& entries = getEntries();
  // The first match wins, and entries go before numbers: an entry "10" at index 2 selects 2, not
  // 10.
  for (int i = 0; i < entries.count(); i++) {
    const char* entry = entries.at(i);
    if (entry != nullptr && strcasecmp(entry, text) == 0) {
      setValue(float(i), edit);
      return;
    }
  }
  // Else a decimal index, read as a 64-bit number.
  char* end = nullptr;
  errno = 0;
  long long index = std::strtoll(text, &end, 10);
  if (end == text || errno == ERANGE) return;
  // setValue clamps the index, so "99" in a range of 0 to 3 selects 3.
  setValue(float(index), edit);
}

}  // namespace Core::Portable
