#include "core/signals/signalsink.h"

#include "platform/system/systemlibrary.h"

SignalSink::SignalSink(const CString& channel, IObserver* observer) : channel_(channel), observer_(observer) {}

SignalSink::~SignalSink() { enable(false); }

bool SignalSink::setObserver(IObserver* observer) {
  if (enabled_) return false;
  observer_ = observer;
  return true;
}

void SignalSink::apply(bool add) {
  if (!observer_) return;
  IUnknown* atom = GetAtomTable()->createAtom(channel_.str());
  if (ISubject* s = queryInterfaceOf<ISubject>(atom)) {
    if (add)
      s->addObserver(observer_);
    else
      s->removeObserver(observer_);
    s->release();
  }
  if (atom) atom->release();
}

void SignalSink::enable(bool on) {
  if (on == enabled_) return;
  if (enabled_) apply(false);
  enabled_ = on;
  if (enabled_) apply(true);
}
