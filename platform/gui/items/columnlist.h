#pragma once
// The column list of the headless GUI library.

#include <string>
#include <vector>

#include "platform/gui/items/icolumnlist.h"
#include "platform/text/unknownimplementation.h"

class ColumnList final : public UnknownImplementation<IColumnList> {
 public:
  ColumnList() = default;
  /// Enters the class with the plug-in manager (IColumnList::kClassId).
  static void registerClass();

  int32_t countColumns() const override { return static_cast<int32_t>(columns_.size()); }
  const char* getColumnId(int32_t index) const override;
  int32_t findColumn(const char* id) const override;
  void addColumn(const char* id, const char* title, int32_t width) override;
  int32_t getColumnWidth(int32_t index) const override;

 private:
  ~ColumnList() override = default;
  struct Column {
    std::string id;
    std::string title;
    int32_t width;
  };
  std::vector<Column> columns_;
};
