/*
 * Turns change messages of single band gains into one "bandsChanged" signal, so observers need not
 * watch each parameter.
 */
#include "speakers/blocks/geqcomponent.h"

#include "core/signals/message.h"
#include "params/parameters/iparameter.h"

DEFINE_CLASS(GEQComponent, RemoteComponent, "GEQComponent");

tresult GEQComponent::initialize(IUnknown* context) {
  getParams().enableControllerNotification();
  return RemoteComponent::initialize(context);
}

void GEQComponent::notify(ISubject* subject, IMessage& message) {
  RemoteComponent::notify(subject, message);
  if (!messageHasId(message, Signals::kChanged)) return;
  // adopt takes over the reference the query returned; a subject that is no parameter gives null.
  auto changed = ObjectReference<IParameter>::adopt(queryInterfaceOf<IParameter>(subject));
  // Tag 30 is the last band; 31 and above are other parameters.
  if (!changed || changed->getTag() < 0 || changed->getTag() >= kBandCount) return;
  Message bands(CString("bandsChanged"));
  signal(bands);
}
