#pragma once
// A list of pages of the Options dialog: its child components that are
// pages, in child order, then the pages it holds without being their parent
// (extra pages). Named "UserOptionList"; remembers the page selected last.
//
// Persistence: one attribute, "lastSelected" (text).

#include <vector>

#include "appshell/options/iuseroption.h"
#include "core/object/objectreference.h"
#include "params/components/component.h"

class UserOptionList : public Component, public IUserOptionList {
  DECLARE_CLASS(UserOptionList, Component)
 public:
  /// The list named "UserOptions" (the class factory).
  UserOptionList() : UserOptionList(String()) {}
  /// A list named name, or "UserOptions" when name is empty.
  explicit UserOptionList(const String& name, const String& title = String());
  /// The Component part, lastSelected and the extra pages (shared).
  UserOptionList(const UserOptionList& other);

  /// IUserOptionList (retained), then as Component.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Component)

  // --- IUserOptionList ---
  const String& getName() const override { return ObjectNode::getName(); }
  /// The title, or the name when the title is empty (Component::getTitle
  /// answers the title alone).
  const String& getTitle() const override;
  /// Children plus extra pages.
  int32_t countOptions() const override;
  IUserOption* getOption(int32_t index) const override;
  const String& getLastSelected() const override { return lastSelected_; }
  void setLastSelected(const String& name) override { lastSelected_ = name; }

  /// Holds page (retained) as an extra page. False for null.
  [[nodiscard]] bool addExtraOption(IUserOption* page);
  /// Removes every page: the children (released) and the extra pages.
  void removeAllOptions();
  /// True when some page is listed.
  bool hasOptions() const { return countOptions() > 0; }
  /// The first page whose name equals name exactly (lent), or null.
  IUserOption* findOption(const String& name) const;

  /// "lastSelected"; true.
  [[nodiscard]] bool load(const Storage& storage) override;
  [[nodiscard]] bool save(Storage& storage) const override;

  static constexpr const char16_t* kDefaultName = u"UserOptions";

 private:
  String lastSelected_;
  std::vector<ObjectReference<IUserOption>> extraPages_;
};
