#pragma once
// Shows a text entry on a display and waits for the user.

#include <string>

class ITextEntryPresenter {
 public:
  /// Shows title and prompt (UTF-8) with an entry holding text (UTF-8) and
  /// OK and Cancel; a secret entry hides its characters. True with the
  /// entered text in text for OK; false (text untouched) for Cancel or a
  /// closed window.
  virtual bool runTextEntry(const std::string& title, const std::string& prompt, bool secret, std::string& text) = 0;

 protected:
  ~ITextEntryPresenter() = default;
};
