#include "appshell/application/applicationstatesender.h"

#include "appshell/application/application.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/cstring.h"

void ApplicationStateSender::setSleeping(bool sleeping) {
  if (sleeping == sleeping_) return;
  sleeping_ = sleeping;
  if (sleeping) {
    // Even when the user had left already: the network is pumped and
    // suspended once more right before the system sleeps.
    suspended_ = true;
    send(kSuspended);
  } else if (active_ && suspended_) {
    suspended_ = false;
    send(kResumed);
  }
}

void ApplicationStateSender::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (sleeping_) return;  // the wake decides
  if (!active && !suspended_) {
    suspended_ = true;
    send(kInactive);
  } else if (active && suspended_) {
    suspended_ = false;
    send(kResumed);
  }
}

void ApplicationStateSender::send(const char* id) {
  IObserver* target = target_;
  ObjectReference<Application> keep;
  if (!target) {
    keep.assign(Application::getCurrent());
    if (!keep) return;
    target = keep->asObserver();
  }
  Message message{CString(id)};
  target->notify(nullptr, message);
}
