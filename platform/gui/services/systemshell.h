#pragma once
// The system shell of the headless GUI library: opening documents, folders
// and web addresses with the desktop's programs. A headless run starts no
// program: the request is recorded in the AnswerScript ("openUrl" with the
// address; default 0: not opened) and shown on the console.

#include <string>

class SystemShell {
 public:
  static SystemShell& instance();

  /// Opens url (UTF-8 text of a location); true when it was opened.
  bool openUrl(const std::string& url);

 private:
  SystemShell() = default;
};
