#pragma once
// The manager of the user option pages and the Options dialog. It holds no
// pages yet, so the application's commands take their fall-back paths.

class IUnknown;

class UserOptionManager {
 public:
  static UserOptionManager& instance();

  /// The page of that name (lent), or null: there are no pages yet.
  IUnknown* findOption(const char* name) const;
  /// Runs the Options dialog on list and page (both may be null). Without
  /// pages there is nothing to show: false.
  bool runDialog(IUnknown* list, IUnknown* page);

 private:
  UserOptionManager() = default;
};
