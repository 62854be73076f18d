#include "core/async/asynccompletionhandler.h"

tresult AsyncCompletionHandler::queryInterface(const UID& iid, void** out) {
  if (iid == IAsyncCompletionHandler::iid) {
    retain();
    *out = static_cast<IAsyncCompletionHandler*>(this);
    return kResultOk;
  }
  return Unknown::queryInterface(iid, out);
}
