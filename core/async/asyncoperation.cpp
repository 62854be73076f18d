#include "core/async/asyncoperation.h"

#include "core/signals/message.h"
#include "platform/system/kernel/isignalhandler.h"
#include "platform/system/systemlibrary.h"

DEFINE_CLASS(AsyncOperation, Object, "AsyncOperation");

AsyncOperation::AsyncOperation(const AsyncOperation& other)
    : Object(other),
      IAsyncOperation(),
      state_(other.state_),
      result_(other.result_),
      handler_(retainOf(other.handler_)),
      context_(retainOf(other.context_)),
      progressSink_(retainOf(other.progressSink_)) {}

AsyncOperation::~AsyncOperation() {
  ISignalHandler* signals = GetSignalHandler();
  signals->cancelSubject(asSubject());
  signals->cancelObserver(asObserver());
  releaseAndClear(context_);
  releaseAndClear(handler_);
  releaseAndClear(progressSink_);
  result_.clear();
}

AsyncOperation* AsyncOperation::createCompleted(const Variant& result) {
  auto* operation = new AsyncOperation;
  operation->setResult(result);
  operation->state_ = kCompleted;
  return operation;
}

tresult AsyncOperation::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IAsyncOperation>(this, iid, out, IAsyncOperation::iid2)) return kResultOk;
  return Object::queryInterface(iid, out);
}

void AsyncOperation::callCompletionHandler() {
  if (!handler_) return;
  retain();
  IAsyncCompletionHandler* handler = retainOf(handler_);
  handler->onCompletion(*this);
  handler->release();
  release();
}

void AsyncOperation::cancel() {
  // A finished operation stays as it finished: its handler already ran.
  if (isFinal()) return;
  state_ = kCancelled;
  callCompletionHandler();
}

tresult AsyncOperation::clearResult() {
  result_.clear();
  return kResultOk;
}

void AsyncOperation::setCompletionHandler(IAsyncCompletionHandler* handler) {
  IAsyncCompletionHandler* old = handler_;
  handler_ = retainOf(handler);
  if (old) old->release();
  if (handler_ && isFinal()) callCompletionHandler();
}

void AsyncOperation::setContext(IUnknown* object) {
  IUnknown* old = context_;
  context_ = retainOf(object);
  if (old) old->release();
}

IUnknown* AsyncOperation::getContext() const {
  if (context_) return context_;
  IAsyncOperation* chained = handler_ ? queryInterfaceOf<IAsyncOperation>(handler_) : nullptr;
  if (!chained) return nullptr;
  IUnknown* context = static_cast<const IAsyncOperation*>(chained) == this ? nullptr : chained->getContext();
  chained->release();
  return context;
}

void AsyncOperation::setState(int32_t state) {
  if (state == state_) return;
  state_ = state;
  if (isFinal()) callCompletionHandler();
}

void AsyncOperation::setResult(const Variant& result) {
  result_ = result;
  result_.share();
}

void AsyncOperation::setProgressSink(IUnknown* sink) {
  IUnknown* old = progressSink_;
  progressSink_ = retainOf(sink);
  if (old) old->release();
}

void AsyncOperation::notify(ISubject* subject, IMessage& message) {
  if (message.getID() == "setState") {
    const Variant& arg = message.getArg(0);
    if (arg.isNumeric()) setState(static_cast<int32_t>(arg.asInt64()));
    return;
  }
  Object::notify(subject, message);
}
