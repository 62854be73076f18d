/*
 * Sends through the atom named by the channel, and drops the message when no subject can be had.
 */
#include "core/signals/signalsource.h"

#include "core/object/objectreference.h"
#include "platform/system/systemlibrary.h"

SignalSource::SignalSource(const CString& channel) : channel_(channel) {}

ISubject* SignalSource::subject() {
  // A failed lookup leaves subject_ null, so the next send tries again.
  if (!subject_) {
    auto atom = adoptReference(GetAtomTable()->createAtom(channel_.str()));
    subject_ = queryReference<ISubject>(atom.get());
  }
  return subject_.get();
}

void SignalSource::signal(IMessage& message) {
  if (ISubject* s = subject()) s->signal(message);
}

void SignalSource::deferSignal(IMessage* message) {
  if (ISubject* s = subject()) s->deferSignal(message);
}
