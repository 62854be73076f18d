#include "core/async/chainedoperation.h"

#include "core/object/objectreference.h"

ChainedOperation::ChainedOperation(IAsyncOperation* source, IAsyncCompletionHandler* handler)
    : userHandler_(handler), source_(source) {}

tresult ChainedOperation::queryInterface(const UID& iid, void** out) {
  return provideInterface<IAsyncCompletionHandler>(this, iid, out) ? kResultOk
                                                                   : AsyncOperation::queryInterface(iid, out);
}

Object* ChainedOperation::clone() const { return new AsyncOperation(*this); }

void ChainedOperation::cancel() {
  if (source_ && !isFinal())
    source_->cancel();
  else
    AsyncOperation::cancel();
}

void ChainedOperation::onCompletion(IAsyncOperation& source) {
  if (isFinal()) return;
  ObjectReference<ChainedOperation> self(this);  // the source may hold the last reference to us
  if (state_ != kStarted) state_ = kStarted;
  if (userHandler_) userHandler_->onCompletion(source);
  source.getResult(result_);
  result_.share();
  // End as the source ended: a failed or cancelled source must not read as
  // a success further down the chain.
  int32_t ending = source.getState();
  setState(ending >= kCompleted ? ending : kFailed);
  source_.reset();
}
