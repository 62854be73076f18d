#pragma once
// One element of a command list (icommandcollection.h): the collection, a
// category, a command or a key binding, by its kind. It answers only the
// interface of its kind and owns its items.

#include <atomic>
#include <string>
#include <vector>

#include "platform/gui/icommandcollection.h"
#include "platform/gui/icommandtable.h"

class CommandListItem final : public ICommandCollection,
                              public ICommandCategory,
                              public ICommandItem,
                              public IKeyBinding {
 public:
  enum Kind { kCollection, kCategory, kCommand, kBinding };

  /// A new item (count 1) of kind with text (the title; for a binding the
  /// key, UTF-8).
  CommandListItem(Kind kind, const std::u16string& title, const std::string& key = std::string());
  CommandListItem(const CommandListItem&) = delete;
  CommandListItem& operator=(const CommandListItem&) = delete;

  /// A new collection (count 1) of table's commands: the categories in the
  /// order of their first command, the commands in table order with their
  /// display names, each with the keys assigned to it in key order.
  [[nodiscard]] static CommandListItem* fromTable(const ICommandTable& table);

  /// The interface of the item's kind and IUnknown (retained).
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return ++count_; }
  int32_t release() override;

  int32_t countItems() const override { return static_cast<int32_t>(items_.size()); }
  IUnknown* getItem(int32_t index) const override;
  const char16_t* getTitle() const override { return title_.c_str(); }
  const char* getKey() const override { return key_.c_str(); }

  /// Appends item (takes over the caller's reference); answers it, lent.
  CommandListItem* add(CommandListItem* item);

 private:
  ~CommandListItem();
  IUnknown* asUnknown() const;

  std::atomic<int32_t> count_{1};
  Kind kind_;
  std::u16string title_;
  std::string key_;
  std::vector<CommandListItem*> items_;  // held
};
