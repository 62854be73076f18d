#include "appshell/startup/processsignalwatcher.h"

#include <string>

#include "appshell/application/application.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/values/variant.h"
#include "params/components/icomponent.h"
#include "params/components/runtimeenvironment.h"
#include "platform/gui/loop/igui.h"
#include "platform/system/kernel/logger.h"
#include "platform/system/kernel/processsignals.h"
#include "platform/system/systemlibrary.h"

namespace {

// The component below node that refuses to terminate, as deep as the refusal
// goes; node itself when it refuses and no child of it does.
const ObjectNode* refusingComponent(const ObjectNode& node) {
  for (int32_t i = 0; i < node.countChildren(); ++i) {
    ObjectNode* child = node.getChild(i);
    auto component = queryReference<IComponent>(child ? child->asUnknown() : nullptr);
    if (component && !component->canTerminate()) return refusingComponent(*child);
  }
  return &node;
}

}  // namespace

tresult ProcessSignalWatcher::queryInterface(const UID& iid, void** out) {
  return lendInterface<IIdleTask>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

void ProcessSignalWatcher::quitApplication() {
  Application* app = Application::getCurrent();
  if (app && !app->quit()) {
    // A signal is no question to the user: whoever sent it (the session
    // ending, a service manager) ends the program anyway, and a little
    // later by force. So the refusal is told, and the program ends with
    // its normal shutdown, which saves what it has to.
    String name = refusingComponent(RuntimeEnvironment::instance())->getName();
    std::u16string text = u"Quit refused by \"";
    text.append(name.data(), static_cast<size_t>(name.length()));
    text += u"\"; the program ends on the signal anyway";
    Logger::instance().reportEvent({0, text});
    RuntimeEnvironment::instance().setQuitInProgress(true);
    app->prepareQuit();
    GetGUI()->quit(0);
  } else if (!app) {
    GetGUI()->quit(0);
  }
}

void ProcessSignalWatcher::onTimer() {
  if (ProcessSignals::takeQuitRequest()) {
    if (starting_) {
      // Left waiting, the request would keep the loop from sleeping while
      // nobody takes it.
      quitWhileStarting_ = true;
      GetGUI()->quit(0);
    } else {
      quitApplication();
    }
  }
  if (ProcessSignals::takeRestartRequest()) {
    auto atom = ObjectReference<IUnknown>::adopt(GetAtomTable()->createAtom(Application::kChannel));
    auto channel = ObjectReference<ISubject>::adopt(queryInterfaceOf<ISubject>(atom.get()));
    if (channel) {
      Message restart(CString("RequestRestart"), Variant(String()), Variant(int32_t{1}));
      channel->signal(restart);
    }
  }
}
