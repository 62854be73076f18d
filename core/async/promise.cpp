#include "core/async/promise.h"

#include "core/async/asyncoperation.h"
#include "core/async/chainedoperation.h"

Promise::Promise(IAsyncOperation* operation) : operation_(operation) {
  if (!operation_) {
    auto* failed = new AsyncOperation;
    failed->setState(IAsyncOperation::kFailed);
    operation_ = failed;
  }
}

Promise::Promise(const Promise& other) : operation_(retainOf(other.operation_)) {}

Promise& Promise::operator=(const Promise& other) {
  IAsyncOperation* old = operation_;
  operation_ = retainOf(other.operation_);
  old->release();
  return *this;
}

Promise::~Promise() { operation_->release(); }

Promise Promise::then(IAsyncCompletionHandler* handler) const {
  auto* chained = new ChainedOperation(operation_, handler);
  operation_->setCompletionHandler(chained);
  return Promise(chained);
}
