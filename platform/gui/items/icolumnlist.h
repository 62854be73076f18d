#pragma once
// The GUI library's list of the columns of an item view: each column has an
// id, a title and a width.

#include <cstdint>
#include <string>

#include "platform/text/iunknown.h"

class IColumnList : public IUnknown {
 public:
  static constexpr UID iid{0xDC299B1A, 0x2B1C, 0x497A, 0xA4, 0x68, 0x75, 0xDD, 0xE2, 0x26, 0x2C, 0xAD};
  /// The class made through the plug-in manager.
  static constexpr UID kClassId{0xE0C5B54B, 0xBAA3, 0x4DAA, 0xBE, 0x2D, 0xE1, 0x4C, 0xB5, 0x0D, 0x56, 0x13};

  virtual int32_t countColumns() const = 0;
  /// The id of the column at index (lent until the list changes); "" outside
  /// 0..count-1.
  virtual const char* getColumnId(int32_t index) const = 0;
  /// The index of the first column with exactly that id, or -1.
  virtual int32_t findColumn(const char* id) const = 0;
  /// Appends a column (texts UTF-8).
  virtual void addColumn(const char* id, const char* title, int32_t width) = 0;
  virtual int32_t getColumnWidth(int32_t index) const = 0;

 protected:
  ~IColumnList() = default;
};
