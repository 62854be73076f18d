#include "core/signals/signalsource.h"

#include "platform/system/systemlibrary.h"

SignalSource::SignalSource(const CString& channel) : channel_(channel) {}

SignalSource::~SignalSource() { releaseAndClear(subject_); }

ISubject* SignalSource::subject() {
  if (!subject_) {
    IUnknown* atom = GetAtomTable()->createAtom(channel_.str());
    subject_ = queryInterfaceOf<ISubject>(atom);
    if (atom) atom->release();
  }
  return subject_;
}

void SignalSource::signal(IMessage& message) {
  if (ISubject* s = subject()) s->signal(message);
}

void SignalSource::deferSignal(IMessage* message) {
  if (ISubject* s = subject()) s->deferSignal(message);
}
