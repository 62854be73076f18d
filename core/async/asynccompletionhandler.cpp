/*
 * Answers queries for the handler interface itself and leaves other ids to Unknown.
 */
#include "core/async/asynccompletionhandler.h"

tresult AsyncCompletionHandler::queryInterface(const UID& iid, void** out) {
  return provideInterface<IAsyncCompletionHandler>(this, iid, out) ? kResultOk : Unknown::queryInterface(iid, out);
}
