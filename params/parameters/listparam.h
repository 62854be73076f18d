#pragma once

#include "core/containers/objectarray.h"
#include "core/object/objectreference.h"
#include "params/parameters/ilistparam.h"
#include "params/parameters/intparam.h"

class Object;

/// An integer parameter whose value is the index of the selected entry in
/// its own list of entries (texts, values, titled values). The range is
/// always 0..count-1 (max -1 for an empty list, where the value is 0).
/// Separator entries (whose text is "-") are skipped by increment and
/// decrement. Owns its entries; list maintenance never calls the
/// controller.
class ListParam : public IntParam, public IListParam {
  DECLARE_CLASS(ListParam, IntParam)
 public:
  static constexpr int32_t kEntryGrowthStep = 10;

  /// An empty list: value 0, max -1.
  explicit ListParam(const CString& name = CString());
  /// The IntParam part and a clone of every entry, in order (a titled value
  /// keeps its title).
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
  bool isEmpty() const override { return entries_.isEmpty(); }

  int32_t countEntries() const { return entries_.count(); }
  /// The entry at index (lent), or null.
  Object* getEntry(int32_t index) const { return entries_.at(index); }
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
  /// The text of an entry (its toString).
  static String textOf(const Object* entry);

  ObjectArray entries_{kEntryGrowthStep};
};
