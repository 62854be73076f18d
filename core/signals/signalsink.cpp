/*
 * Connects a borrowed observer to a named channel by creating the atom for the name and adding or
 * removing the observer on its ISubject.
 */
#include "core/signals/signalsink.h"

#include "core/object/objectreference.h"
#include "platform/system/systemlibrary.h"

SignalSink::SignalSink(const CString& channel, IObserver* observer) : channel_(channel), observer_(observer) {}

SignalSink::~SignalSink() { enable(false); }

bool SignalSink::setObserver(IObserver* observer) {
  // A change while enabled would make the later removal name a different observer from the one
  // added.
  if (enabled_) return false;
  observer_ = observer;
  return true;
}

void SignalSink::apply(bool add) {
  if (!observer_) return;
  auto atom = adoptReference(GetAtomTable()->createAtom(channel_.str()));
  if (auto s = queryReference<ISubject>(atom.get())) {
    if (add)
      s->addObserver(observer_);
    else
      s->removeObserver(observer_);
  }
}

void SignalSink::enable(bool on) {
  if (on == enabled_) return;
  if (enabled_) apply(false);
  enabled_ = on;
  if (enabled_) apply(true);
}
