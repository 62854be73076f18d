#pragma once

#include <vector>

#include "core/object/objectreference.h"
#include "params/parameters/ilistparam.h"
#include "params/parameters/intparam.h"
#include "params/parameters/listentries.h"

class Object;

/// An integer parameter whose value is the index of the selected entry in
/// its list of entries (texts, values, titled values). The range is always
/// 0..count-1 (max -1 for an empty list, where the value is 0). Separator
/// entries (whose text is "-") are skipped by increment and decrement.
/// List maintenance never calls the controller.
///
/// Holds one reference to its entries, which may be a frozen list shared
/// with other parameters (see ListEntries); every change of the entries
/// goes to an own copy first, so what one parameter does to its list never
/// reaches another's.
class ListParam : public IntParam, public IListParam {
  DECLARE_CLASS(ListParam, IntParam)
 public:
  /// An empty list: value 0, max -1.
  explicit ListParam(const CString& name = CString());
  /// The IntParam part; shares other's entries when they are frozen, else
  /// holds a copy of every entry, in order (a titled value keeps its
  /// title).
  ListParam(const ListParam& other);

  /// IListParam (retained), then as IntParam.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(IntParam)

  int32_t getType() const override { return ParamType::kList; }
  /// The list rule: a changed maximum clamps the selection; growing or
  /// shrinking to or from an empty list signals "changed" once more.
  void setMax(const Variant& value) override;
  /// The next entry that is no separator, with update; nothing at the end.
  void increment() override;
  /// The previous entry that is no separator, with update.
  void decrement() override;
  /// The text of the entry at value's index (through the formatter when it
  /// prints it); out is left as it was when there is no such entry.
  void valueToString(String& out, const Variant& value) const override;
  /// Selects the entry whose text (or, through a formatter, value) matches.
  void fromString(const String& text, bool update) override;

  // IListParam
  void appendString(const String& text, int32_t index = -1) override;
  void appendTitledValue(const Variant& value, const String& title, int32_t index = -1) override;
  void appendValue(const Variant& value, int32_t index = -1) override;
  int32_t findValue(const Variant& value) const override;
  Variant& getValueAt(Variant& out, int32_t index) const override;
  bool setValueAt(int32_t index, const Variant& value) override;
  Variant& getSelectedValue(Variant& out) const override;
  bool selectValue(const Variant& value, bool update) override;
  void removeAt(int32_t index) override;
  void removeAll() override;
  bool isEmpty() const override { return countEntries() == 0; }

  int32_t countEntries() const { return entries_ ? entries_->getArray().count() : 0; }
  /// The entry at index (lent, not to be changed), or null.
  const Object* getEntry(int32_t index) const { return entries_ ? entries_->getArray().at(index) : nullptr; }
  /// The entries it holds (lent), or null while it has none of its own.
  const ListEntries* getEntries() const { return entries_.get(); }
  /// Holds entries (retained; null: no entries) in place of its own, then
  /// the maximum follows (a frozen list stays shared until a change).
  void shareEntries(ListEntries* entries);
  /// Empties the list, then holds texts, in order, as text entries (the
  /// maximum follows): the frozen list of those texts when there is one, so
  /// equal lists of many parameters are held once. False, and nothing
  /// changed, when memory runs out.
  bool assignTexts(const std::vector<String>& texts);
  /// True when the entry at index shows the text "-".
  bool isSeparator(int32_t index) const;

  /// "appendString", "appendValue", "removeAll", "getValueAt",
  /// "getSelectedValue", "selectValue", then the Parameter methods.
  bool invokeMethod(Variant& result, IMessage& message) override;

 private:
  /// Inserts entry at index when 0..count, else appends; then the maximum
  /// follows. The entry is released when the list cannot grow.
  void insertEntry(ObjectReference<Object> entry, int32_t index);
  void updateMax();
  /// Its own entries to change (copied first when shared, made when it has
  /// none), or null when memory runs out.
  ObjectArray* ownEntries();
  /// The text of an entry (its toString).
  static String textOf(const Object* entry);

  ObjectReference<ListEntries> entries_;
};
