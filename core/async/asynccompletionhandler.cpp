#include "core/async/asynccompletionhandler.h"

tresult AsyncCompletionHandler::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IAsyncCompletionHandler>(this, iid, out)) return kResultOk;
  return Unknown::queryInterface(iid, out);
}
