/*
 * Treats the inherited integer as an index into a list of boxed entries, so selecting is just
 * setting a number. Adding, removing or swapping entries ends in updateMax, which sets the maximum
 * to the count minus one and pulls a selection beyond it back into range. Edits first ask
 * ownEntries for a list this parameter may change, while reads go through getEntry and work the
 * same on a shared list. Text, value and object entries are told apart by entryAs wherever an
 * entry is turned into a Variant or a text.
 */
#include "params/parameters/listparam.h"

#include <new>

#include "core/boxed/boxedstring.h"
#include "core/boxed/boxedvariant.h"
#include "core/formatters/iformatter.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/string.h"
#include "core/values/variant.h"

namespace {

// Each name here is compared again in invokeMethod, so a new method needs both a row and a branch.
// The row of nulls ends the table.
const MethodRow kListParamMethods[] = {
    {"appendString", "string", nullptr},
    {"appendValue", "value", nullptr},
    {"removeAll", nullptr, nullptr},
    {"getValueAt", "index", "variant"},
    {"getSelectedValue", nullptr, "variant"},
    {"selectValue", "value, update", "bool"},
    {nullptr, nullptr, nullptr},
};

/// entry as a T when it is one (or a subclass), else null.
template <class T>
T* entryAs(const Object* entry) {
  // The const is cast away so that one helper serves readers and setValueAt alike. Write only
  // through entries that came from ownEntries, or a frozen list would change for every holder.
  return entry && entry->canCast(&T::kClassInfo) ? static_cast<T*>(const_cast<Object*>(entry)) : nullptr;
}

}  // namespace

DEFINE_CLASS(ListParam, IntParam, "ListParam", .methods = kListParamMethods,
             .classUID = UID(0x6E4557D2, 0x8482, 0x469E, 0xB5, 0xB0, 0xE6, 0xC9, 0x02, 0xB1, 0xD3, 0x53));

// A maximum of -1 is what updateMax computes for no entries, so a new list already obeys the
// count-minus-one rule.
ListParam::ListParam(const CString& name) : IntParam(0, -1, name) {}

ListParam::ListParam(const ListParam& other) : IntParam(other), IListParam() {
  if (!other.entries_) return;
  if (other.entries_->isFrozen())
    entries_ = other.entries_;
  else
    entries_ = adoptReference(new (std::nothrow) ListEntries(*other.entries_));
}

tresult ListParam::queryInterface(const UID& iid, void** out) {
  return provideInterface<IListParam>(this, iid, out) ? kResultOk : IntParam::queryInterface(iid, out);
}

// --- entries -----------------------------------------------------------------

String ListParam::textOf(const Object* entry) {
  String text;
  if (const Boxed::String* s = entryAs<Boxed::String>(entry)) return s->getText();
  if (entry) entry->toString(text, 0);
  return text;
}

// A copy made while memory is short holds fewer entries, so the counts are compared before it
// replaces the old list: either all entries come along or nothing changes. Entry pointers fetched
// before this call may belong to the list that was replaced, so look them up again afterwards.
ObjectArray* ListParam::ownEntries() {
  if (entries_ && !entries_->isFrozen()) return entries_->getEditableArray();
  auto own = adoptReference(entries_ ? new (std::nothrow) ListEntries(*entries_) : new (std::nothrow) ListEntries);
  if (!own || (entries_ && own->getArray().count() != entries_->getArray().count())) return nullptr;
  entries_ = std::move(own);
  return entries_->getEditableArray();
}

// The list owns its elements, so the reference is detached only once the entry is in. With 3
// entries, index 3 still inserts, while -1 or 4 appends. The selected index itself is not moved
// along with the entries.
void ListParam::insertEntry(ObjectReference<Object> entry, int32_t index) {
  ObjectArray* entries = entry ? ownEntries() : nullptr;
  if (!entries) return;
  bool added =
      index >= 0 && index <= entries->count() ? entries->insertAt(index, entry.get()) : entries->add(entry.get());
  if (!added) return;
  entry.detach();  // the list's reference now
  updateMax();
}

void ListParam::updateMax() { setMax(Variant(static_cast<int64_t>(countEntries()) - 1)); }

void ListParam::shareEntries(ListEntries* entries) {
  entries_.assign(entries);
  updateMax();
}

bool ListParam::assignTexts(const std::vector<String>& texts) {
  // Keeps the list alive across removeAll, which drops the reference in entries_. It stays null
  // when texts is empty and there was no list, and shareEntries then leaves the parameter without
  // one.
  ObjectReference<ListEntries> entries;
  if (entries_ && entries_->hasTexts(texts))
    entries = entries_;  // the same texts: kept as they are, shared or not
  else if (!texts.empty() && !(entries = ListEntries::shared(texts)))
    return false;
  // Through an empty list, as a list that is emptied and filled again: the
  // selection comes out as it always did.
  removeAll();
  shareEntries(entries.get());
  return true;
}

void ListParam::appendString(const String& text, int32_t index) {
  insertEntry(adoptReference<Object>(new (std::nothrow) Boxed::String(text)), index);
}

void ListParam::appendTitledValue(const Variant& value, const String& title, int32_t index) {
  insertEntry(adoptReference<Object>(new (std::nothrow) Boxed::VariantWithTitle(value, title)), index);
}

void ListParam::appendValue(const Variant& value, int32_t index) {
  insertEntry(adoptReference<Object>(new (std::nothrow) Boxed::Variant(value)), index);
}

// The value is boxed so that each entry's own equals decides the match. Among equal entries the
// lowest index wins.
int32_t ListParam::findValue(const Variant& value) const {
  Boxed::Variant probe(value);
  for (int32_t i = 0; i < countEntries(); ++i)
    if (getEntry(i)->equals(probe)) return i;
  return -1;
}

Variant& ListParam::getValueAt(Variant& out, int32_t index) const {
  Object* entry = const_cast<Object*>(getEntry(index));
  if (!entry) {
    out.clear();
    return out;
  }
  if (Boxed::Variant* v = entryAs<Boxed::Variant>(entry)) {
    out = v->getVariant();
  } else if (Boxed::String* s = entryAs<Boxed::String>(entry)) {
    out = Variant(s->getText());
  } else {
    out.setObject(static_cast<IObject*>(entry));
    out.share();
  }
  return out;
}

bool ListParam::setValueAt(int32_t index, const Variant& value) {
  // Tested before ownEntries so that a bad index does not cost a frozen list its sharing. The
  // entry is then fetched anew, since ownEntries may have put a copy in place.
  if (!getEntry(index)) return false;
  ObjectArray* entries = ownEntries();
  Object* entry = entries ? entries->at(index) : nullptr;
  if (!entry) return false;
  // An entry keeps its kind: a text entry stores the new value as text. The count is unchanged, so
  // the maximum needs no update.
  if (Boxed::Variant* v = entryAs<Boxed::Variant>(entry)) {
    v->setValue(value);
  } else if (Boxed::String* s = entryAs<Boxed::String>(entry)) {
    s->setText(value.asString());
  } else {
    return false;
  }
  signalChanged();
  return true;
}

Variant& ListParam::getSelectedValue(Variant& out) const {
  if (isEmpty()) {
    out.clear();
    return out;
  }
  return getValueAt(out, value_);
}

bool ListParam::selectValue(const Variant& value, bool update) {
  int32_t i = findValue(value);
  if (i < 0) return false;
  setValue(Variant(i), update);
  return true;
}

void ListParam::removeAt(int32_t index) {
  // The index comes from callers and scripts: one that denotes no entry
  // changes nothing rather than touching memory outside the list.
  if (!getEntry(index)) return;
  ObjectArray* entries = ownEntries();
  if (!entries || !adoptReference(entries->removeAt(index))) return;  // the entry goes at once
  updateMax();
  signalChanged();
}

// Gives up only this parameter's reference, so a frozen list lives on for its other holders.
void ListParam::removeAll() {
  entries_.reset();
  updateMax();
}

bool ListParam::isSeparator(int32_t index) const {
  String text;
  // Asks for the shown text, so a formatter can make an entry a separator or stop it being one.
  valueToString(text, Variant(index));
  return text == String("-");
}

// --- IParameter ----------------------------------------------------------------

void ListParam::setMax(const Variant& value) {
  if (isNonFinite(value)) return;
  const int32_t n = toInt32(value);
  if (n == max()) return;
  // Has to be read before setBounds, which replaces the maximum it looks at.
  const bool emptyChange = max() < 0 || n < 0;
  if (!setBounds(min(), n)) return;
  // With entry 2 selected, going from 3 entries to 2 gives n = 1, and the selection moves to 1
  // without update, so the controller is not called.
  if (n < value_) {
    IntParam::setValue(Variant(n), false);
    if (emptyChange) signalChanged();
    return;
  }
  signalChanged();
}

void ListParam::increment() {
  // In the list A, -, B with A selected, i goes from 1 to 2 and B is chosen. In A, - it ends at 2,
  // above the maximum of 1, and the selection stays.
  int32_t i = value_ + 1;
  while (i <= max() && isSeparator(i)) ++i;
  if (i > max()) return;
  setValue(Variant(i), true);
}

void ListParam::decrement() {
  int32_t i = value_ - 1;
  while (i >= min() && isSeparator(i)) --i;
  if (i < min()) return;
  setValue(Variant(i), true);
}

void ListParam::valueToString(String& out, const Variant& value) const {
  const IFormatter* formatter = getFormatter();
  // Without entries the value is a bare number, which the inherited code can still format.
  if (isEmpty() && formatter) {
    IntParam::valueToString(out, value);
    return;
  }
  Object* entry = const_cast<Object*>(getEntry(toInt32(value)));
  if (!entry) return;
  if (formatter) {
    Variant shown;
    if (Boxed::Variant* v = entryAs<Boxed::Variant>(entry))
      shown = v->getVariant();
    else
      shown.setObject(static_cast<IObject*>(entry));
    // When the formatter declines to print, the entry's own text below takes over.
    if (formatter->print(out, shown)) return;
  }
  out = textOf(entry);
}

void ListParam::fromString(const String& text, bool update) {
  const IFormatter* formatter = getFormatter();
  if (formatter && (isEmpty() || (formatter->getFlags() & IFormatter::kNormalized))) {
    IntParam::fromString(text, update);
    return;
  }
  if (formatter) {
    Variant parsed;
    if (!formatter->scan(parsed, text)) return;
    // A scanned value is first looked for among the entries, and if none equals it, it is used as
    // an index. With the values 10, 20 and 40, a scanned 20 selects index 1, while a scanned 2
    // matches nothing and is set as index 2.
    int32_t i = findValue(parsed);
    if (i < 0)
      setValue(parsed, update);
    else
      setValue(Variant(i), update);
    return;
  }
  // The first entry with this text wins, and without a match the selection stays.
  for (int32_t i = 0; i < countEntries(); ++i) {
    if (textOf(getEntry(i)).compare(text, 0) == 0) {
      setValue(Variant(i), update);
      return;
    }
  }
}

// --- scripting -------------------------------------------------------------------

bool ListParam::invokeMethod(Variant& result, IMessage& message) {
  const CString& method = message.getID();
  if (method == "appendString") {
    appendString(message.getArg(0).asString(), -1);
  } else if (method == "appendValue") {
    appendValue(message.getArg(0), -1);
  } else if (method == "removeAll") {
    removeAll();
  } else if (method == "getValueAt") {
    getValueAt(result, message.getArg(0).asInt());
    result.share();
  } else if (method == "getSelectedValue") {
    getSelectedValue(result);
    result.share();
  } else if (method == "selectValue") {
    selectValue(message.getArg(0), message.getArg(1).asBool());
  } else {
    return IntParam::invokeMethod(result, message);
  }
  return true;
}
