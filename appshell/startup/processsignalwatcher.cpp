#include "appshell/startup/processsignalwatcher.h"

#include "appshell/application/application.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/values/variant.h"
#include "platform/gui/loop/igui.h"
#include "platform/system/kernel/processsignals.h"
#include "platform/system/systemlibrary.h"

tresult ProcessSignalWatcher::queryInterface(const UID& iid, void** out) {
  return lendInterface<IIdleTask>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

void ProcessSignalWatcher::onTimer() {
  if (ProcessSignals::takeQuitRequest()) {
    if (Application* app = Application::getCurrent())
      app->quit();
    else
      GetGUI()->quit(0);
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
