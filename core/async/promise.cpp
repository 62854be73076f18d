/*
 * Wraps an operation so that handlers can be chained: then() hangs a ChainedOperation on it and
 * returns that as the next promise.
 */
#include "core/async/promise.h"

#include "core/async/asyncoperation.h"
#include "core/async/chainedoperation.h"

Promise::Promise(ObjectReference<IAsyncOperation> operation) : operation_(std::move(operation)) {
  if (!operation_) {
    auto failed = makeObject<AsyncOperation>();
    failed->setState(IAsyncOperation::kFailed);
    operation_ = std::move(failed);
  }
}

Promise Promise::then(IAsyncCompletionHandler* handler) const {
  auto chained = makeObject<ChainedOperation>(operation_.get(), handler);
  // An operation has one handler slot, so calling then() twice on the same promise replaces the
  // first chained operation.
  operation_->setCompletionHandler(chained.get());
  return Promise(std::move(chained));
}
