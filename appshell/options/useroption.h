#pragma once
// A page of the Options dialog: a component whose parameters and items are
// the settings the page edits. Named "UserOption"; the key command pages
// derive from it.
//
// A dialog shows a page through the form named formName, made by the form
// factory with the page as its controller (createView "Options").
//
// Ownership: the items (one reference each; the page observes those that
// are subjects until it goes), the icon once read and, as a Component, its
// parameters.

#include <vector>

#include "appshell/options/iuseroption.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "params/components/component.h"
#include "platform/gui/iimage.h"

class UserOption : public Component, public IUserOption {
  DECLARE_CLASS(UserOption, Component)
 public:
  /// Empty name and title (the class factory).
  UserOption() : UserOption(String(), String()) {}
  UserOption(const String& name, const String& title);
  /// The Component part, formName, modified and clones of the items.
  UserOption(const UserOption& other);
  /// Stops observing the items, then releases them.
  ~UserOption() override;

  /// IUserOption (retained), then as Component.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Component)

  // --- IUserOption ---
  const String& getName() const override { return ObjectNode::getName(); }
  const String& getTitle() const override { return Component::getTitle(); }
  /// The theme's image "OptionIcon:" + name (lent; read once, then kept),
  /// or null without theme or image.
  IImage* getIcon() const override;
  /// modified, or any item that reports isModified.
  bool hasChanges() const override;
  /// Applies every modified item and clears modified; true.
  bool apply() override;
  /// Resets every item and clears modified.
  void open() override;
  void close() override {}

  /// The form that shows the page (empty by default).
  const CString& getFormName() const { return formName_; }
  void setFormName(const CString& name) { formName_ = name; }
  bool isModified() const { return modified_; }
  void setModified(bool state) { modified_ = state; }

  /// Adds an element edited on the page: an object offering
  /// IUserOptionItem (retained; observed when it is a subject). False for
  /// null or an object without that interface.
  [[nodiscard]] bool addItem(Object* item);
  int32_t countItems() const { return static_cast<int32_t>(items_.size()); }

  /// "changed" from a parameter: the page signals "changed" itself, so the
  /// dialog updates.
  void notify(ISubject* subject, IMessage& message) override;
  /// "Options": the view of the form formName made for this page (a new
  /// native view for the caller), or null when no such form is made; other
  /// names as Component.
  [[nodiscard]] IUnknown* createView(const CString& name, const Variant& data, const Rect& bounds) override;

 protected:
  /// Signals "changed" on the page at once.
  void signalPageChanged();

 private:
  CString formName_;
  bool modified_ = false;
  mutable ObjectReference<IImage> icon_;
  mutable bool iconRead_ = false;
  std::vector<ObjectReference<Object>> items_;
};
