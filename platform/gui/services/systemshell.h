#pragma once
// The system shell of the headless GUI library: opening documents, folders
// and web addresses with the desktop's programs. A headless run starts no
// program: the request is recorded in the AnswerScript ("openUrl" with the
// address; default 0: not opened) and shown on the console. A display
// installs its opener, which then opens what no test answered.

#include <functional>
#include <string>

class SystemShell {
 public:
  static SystemShell& instance();

  /// Opens url (UTF-8 text of a location); true when it was opened.
  bool openUrl(const std::string& url);
  /// The display's opener (kept until replaced; empty: none): true when
  /// the desktop has a program that shows the address.
  void setOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

 private:
  SystemShell() = default;
  std::function<bool(const std::string&)> opener_;
};
