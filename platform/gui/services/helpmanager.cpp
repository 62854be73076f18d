/*
 * Records each help request and then shows it as far as it can. The contents page goes to the
 * system shell and, if that fails or the file is missing, to the console and an alert; other
 * topics end as a console line. The help tip class is made through the plug-in manager, and each
 * object adds to a counter in HelpManager.
 */
#include "platform/gui/services/helpmanager.h"

#include <sys/stat.h>

#include <cstdio>
#include <new>
#include <string>

#include "platform/gui/alert.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/systemshell.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/system/kernel/console.h"
#include "platform/text/objectreference.h"
#include "platform/text/textcodec.h"
#include "platform/text/unknownimplementation.h"

HelpManager& HelpManager::instance() {
  static HelpManager* manager = new HelpManager;
  return *manager;
}

namespace {

/// A file URL of path, each byte outside the unreserved ones and '/' escaped.
std::string fileUrl(const std::string& path) {
  std::string url = "file://";
  // The bytes are read as unsigned so that one above 0x7F, such as 0xC3, formats as %C3 and not as
  // a sign-extended negative number.
  for (const unsigned char c : path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      url += escaped;
    }
  }
  return url;
}

}  // namespace

std::string HelpManager::notShownText(const std::string& path) {
  return "No program here shows the help. It is the file\n" + path;
}

void HelpManager::showHelpTopic(const char* topic) {
  std::string text = topic ? topic : "";
  AnswerScript::instance().ask("showHelpTopic", text, 0);
  // The match is exact, so "contents" in lower case takes the console branch.
  if (text != "Contents" || contentsFile_.empty()) {
    Console::instance().writeLine("Help: " + text + " (no help viewer)");
    return;
  }
  struct stat st {};
  // A directory, or a path that cannot be examined, counts as missing and is not handed to the
  // shell.
  const bool present = ::stat(contentsFile_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (present && SystemShell::instance().openUrl(fileUrl(contentsFile_))) return;
  const std::string message =
      present ? notShownText(contentsFile_) : "The help file is missing. It belongs at\n" + contentsFile_;
  Console::instance().writeLine("Help: " + message);
  std::u16string wide;
  // A path may hold bytes that are not UTF-8; the alert then shows a fixed text without it.
  if (!TextCodec::decode(TextEncoding::UTF8, message, wide)) wide = u"No program here shows the help.";
  // Takes over the new alert's first reference, so it is released when the function ends.
  auto alert = adoptReference(new Alert);
  alert->setMessage(wide.c_str(), AlertKind::kInformation);
  (void)alert->run();  // one button: nothing to choose
}

void HelpManager::startContextHelp() {
  AnswerScript::instance().ask("contextHelp", "", 0);
  Console::instance().writeLine("Help: context help (no help viewer)");
}

namespace {

// What the help tip answers: nothing beyond IUnknown.
class IHelpTip : public IUnknown {
 public:
  static constexpr UID iid = HelpManager::kHelpTipInterfaceId;

 protected:
  ~IHelpTip() = default;
};

}  // namespace

// Declared outside the unnamed namespace so that it is the class HelpManager names as friend;
// inside, it would be a different type without access to helpTips_.
class HelpTip final : public UnknownImplementation<IHelpTip> {
 public:
  HelpTip() { ++HelpManager::instance().helpTips_; }

 private:
  ~HelpTip() override = default;
};

void HelpManager::registerClasses() {
  PlugInManager::instance().registerClass(
      kHelpTipClassId, []() -> IUnknown* { return static_cast<IHelpTip*>(new (std::nothrow) HelpTip); });
}
