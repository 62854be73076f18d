#include "platform/gui/services/helpmanager.h"

#include <new>
#include <string>

#include "platform/gui/services/answerscript.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/system/kernel/console.h"
#include "platform/text/unknownimplementation.h"

HelpManager& HelpManager::instance() {
  static HelpManager* manager = new HelpManager;
  return *manager;
}

void HelpManager::showHelpTopic(const char* topic) {
  std::string text = topic ? topic : "";
  AnswerScript::instance().ask("showHelpTopic", text, 0);
  Console::instance().writeLine("Help: " + text + " (no help viewer)");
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
