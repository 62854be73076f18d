#pragma once
// The entries of a list parameter: the value of the parameter is the index
// of the selected entry.

#include <cstdint>

#include "platform/text/iunknown.h"

class String;
class Variant;

class IListParam : public IUnknown {
 public:
  static constexpr UID iid{0x143641B5, 0x92A0, 0x4A2E, 0xB7, 0x0C, 0x84, 0xC5, 0x7E, 0x8F, 0xBD, 0xB3};

  /// Inserts a text entry at index (0..count), otherwise appends it; the
  /// maximum follows the entry count.
  virtual void appendString(const String& text, int32_t index = -1) = 0;
  /// The same for a value shown by its title.
  virtual void appendTitledValue(const Variant& value, const String& title, int32_t index = -1) = 0;
  /// The same for a plain value.
  virtual void appendValue(const Variant& value, int32_t index = -1) = 0;
  /// The index of the first entry equal to value, or -1.
  virtual int32_t findValue(const Variant& value) const = 0;
  /// out = the value of the entry at index (owning its text or object), or
  /// empty when there is none; answers out.
  virtual Variant& getValueAt(Variant& out, int32_t index) const = 0;
  /// Replaces the value of a text or plain-value entry and signals
  /// "changed"; false (nothing changes) for no entry or another kind.
  virtual bool setValueAt(int32_t index, const Variant& value) = 0;
  /// out = the value of the selected entry, or empty for an empty list.
  virtual Variant& getSelectedValue(Variant& out) const = 0;
  /// Selects the first entry equal to value; false when there is none.
  virtual bool selectValue(const Variant& value, bool update) = 0;
  /// Removes and releases the entry at index and signals "changed"; an
  /// index that denotes no entry changes nothing.
  virtual void removeAt(int32_t index) = 0;
  /// Releases every entry; the maximum becomes -1.
  virtual void removeAll() = 0;
  virtual bool isEmpty() const = 0;

 protected:
  ~IListParam() = default;
};
