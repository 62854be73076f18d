#pragma once
// A menu of the headless GUI library: its entries are kept for whoever shows
// or tests them.

#include <vector>

#include "platform/gui/menus/imenu.h"
#include "platform/text/unknownimplementation.h"

class Menu final : public UnknownImplementation<IMenu> {
 public:
  /// Enters the popup menu class (kPopupMenuClassId) with the plug-in
  /// manager; later calls do nothing.
  static void registerClass();

  Menu() = default;

  void setTitle(const std::u16string& title) override { title_ = title; }
  const std::u16string& getTitle() const override { return title_; }
  void addCommandItem(const std::u16string& title, const char* category, const char* name) override;
  void addHandledCommandItem(const std::u16string& title, const char* category, const char* name,
                             ICommandTableHandler* handler) override;
  void addSeparator() override;
  void addSubMenu(IMenu* menu) override;
  int32_t countItems() const override { return static_cast<int32_t>(items_.size()); }
  bool getItem(int32_t index, MenuItem& out) const override;

 private:
  /// Releases the sub-menus and handlers.
  ~Menu() override;
  std::u16string title_;
  std::vector<MenuItem> items_;  // sub-menus and handlers retained
};
