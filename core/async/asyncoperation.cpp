/*
 * Keeps an operation's state and result and runs its handler once a final state is reached. State
 * changes come in through setState, called directly or by a "setState" message, or through cancel,
 * and a final one leads to callCompletionHandler. Store the result before setting the final state,
 * because the handler runs inside that call and may read the result at once.
 */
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
      handler_(other.handler_),
      context_(other.context_),
      progressSink_(other.progressSink_) {}

AsyncOperation::~AsyncOperation() {
  ISignalHandler* signals = GetSignalHandler();
  signals->cancelSubject(asSubject());
  signals->cancelObserver(asObserver());
  context_.reset();
  handler_.reset();
  progressSink_.reset();
  result_.clear();
}

ObjectReference<AsyncOperation> AsyncOperation::createCompleted(const Variant& result) {
  auto operation = makeObject<AsyncOperation>();
  operation->setResult(result);
  // Written directly, without setState, because the new object has no handler to call yet.
  operation->state_ = kCompleted;
  return operation;
}

tresult AsyncOperation::queryInterface(const UID& iid, void** out) {
  return provideInterface<IAsyncOperation>(this, iid, out, IAsyncOperation::iid2) ? kResultOk
                                                                                  : Object::queryInterface(iid, out);
}

void AsyncOperation::callCompletionHandler() {
  if (!handler_) return;
  // The handler may drop the last reference to this operation, or replace
  // itself.
  ObjectReference<AsyncOperation> self(this);
  ObjectReference<IAsyncCompletionHandler> handler = handler_;
  handler->onCompletion(*this);
}

void AsyncOperation::cancel() {
  // A finished operation stays as it finished: its handler already ran.
  if (isFinal()) return;
  // The state changes before the call so that the handler reads kCancelled, and a nested cancel()
  // from the handler returns at the check above.
  state_ = kCancelled;
  callCompletionHandler();
}

tresult AsyncOperation::clearResult() {
  result_.clear();
  return kResultOk;
}

void AsyncOperation::setCompletionHandler(IAsyncCompletionHandler* handler) {
  handler_.assign(handler);
  if (handler_ && isFinal()) callCompletionHandler();
}

void AsyncOperation::setContext(IUnknown* object) { context_.assign(object); }

IUnknown* AsyncOperation::getContext() const {
  if (context_) return context_.get();
  // Without an object of its own, the operation looks down the handler chain: a ChainedOperation
  // is both handler and operation, so a context set on it is also found from its source.
  auto chained = queryReference<IAsyncOperation>(handler_.get());
  if (!chained) return nullptr;
  // An operation that is its own handler would otherwise recurse here without end.
  return static_cast<const IAsyncOperation*>(chained.get()) == this ? nullptr : chained->getContext();
}

void AsyncOperation::setState(int32_t state) {
  // Repeating kCompleted calls nothing, while a change from kCompleted to kFailed runs the handler
  // again.
  if (state == state_) return;
  state_ = state;
  if (isFinal()) callCompletionHandler();
}

void AsyncOperation::setResult(const Variant& result) {
  result_ = result;
  result_.share();
}

void AsyncOperation::setProgressSink(IUnknown* sink) { progressSink_.assign(sink); }

void AsyncOperation::notify(ISubject* subject, IMessage& message) {
  if (message.getID() == "setState") {
    const Variant& arg = message.getArg(0);
    // A non-numeric argument leaves the state alone, but the message still counts as handled and
    // does not reach Object::notify.
    if (arg.isNumeric()) setState(static_cast<int32_t>(arg.asInt64()));
    return;
  }
  Object::notify(subject, message);
}
