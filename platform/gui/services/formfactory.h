#pragma once
// Makes the views of forms by name: the application enters a maker for each
// of its forms ("NetworkBrowser", "Inspector", ...), a display backend asks
// for the view tree when it opens a form's window, and a test or the
// screenshot writer renders the same tree offscreen.

#include <functional>
#include <map>
#include <string>
#include <vector>

class NativeView;

class FormFactory {
 public:
  /// Makes the form's view tree: a new view (count 1 for the caller) or null.
  using Maker = std::function<NativeView*()>;

  /// The process's factory (never destroyed).
  static FormFactory& instance();

  /// Enters (or replaces) the maker of form; an empty maker removes it.
  void registerForm(const std::string& form, Maker maker);
  bool hasForm(const std::string& form) const { return makers_.count(form) != 0; }
  /// A new view tree of form (count 1 for the caller), or null when no
  /// maker is entered or it failed.
  NativeView* createForm(const std::string& form) const;
  /// The names entered, in order.
  std::vector<std::string> getFormNames() const;

 private:
  FormFactory() = default;
  std::map<std::string, Maker> makers_;
};
