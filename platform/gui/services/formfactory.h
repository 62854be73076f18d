#pragma once
// Makes the views of forms by name: the application enters a maker for each
// of its forms ("NetworkBrowser", "Inspector", ...), a display backend asks
// for the view tree when it opens a form's window, and a test or the
// screenshot writer renders the same tree offscreen. A form that shows an
// object (an option page, a speaker's item) is made with that object as
// its controller.

#include <functional>
#include <map>
#include <string>
#include <vector>

class IUnknown;
class NativeView;

class FormFactory {
 public:
  /// Makes the form's view tree: a new view (count 1 for the caller) or null.
  using Maker = std::function<NativeView*()>;
  /// Makes the form's view tree for controller (lent for the call; may be
  /// null): a new view (count 1 for the caller) or null.
  using ControlledMaker = std::function<NativeView*(IUnknown* controller)>;

  /// The process's factory (never destroyed).
  static FormFactory& instance();

  /// Enters (or replaces) the maker of form; an empty maker removes it.
  void registerForm(const std::string& form, Maker maker);
  /// Enters (or replaces) the maker of a form shown for a controller; an
  /// empty maker removes it.
  void registerControlledForm(const std::string& form, ControlledMaker maker);
  bool hasForm(const std::string& form) const { return makers_.count(form) != 0 || controlled_.count(form) != 0; }
  /// A new view tree of form (count 1 for the caller), or null when no
  /// maker is entered or it failed. A form made for a controller gets
  /// none.
  NativeView* createForm(const std::string& form) const;
  /// A new view tree of form for controller (lent for the call); a form
  /// whose maker takes no controller ignores it. Null as createForm.
  NativeView* createForm(const std::string& form, IUnknown* controller) const;
  /// The names entered, in order.
  std::vector<std::string> getFormNames() const;

 private:
  FormFactory() = default;
  std::map<std::string, Maker> makers_;
  std::map<std::string, ControlledMaker> controlled_;
};
