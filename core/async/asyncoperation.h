#pragma once
// An asynchronous operation: a state (none, started, then completed, failed
// or cancelled), a result Variant and one completion handler, called on
// every transition into a final state (at once when it is installed after
// one). Derived operations add the work itself.
//
// Ownership: the operation owns its result, its handler, its attached object
// and its progress sink (one reference each). While it calls its handler it
// holds a reference to itself and to the handler, so a handler that drops
// the last outside reference to either does not pull them away under the
// call.
//
// As an observer it takes the message "setState" (argument 0, an integer or
// a truncated double) as its new state, so a state change can be posted to
// it; pending messages die with the operation.

#include <cstdint>

#include "core/async/iasyncoperation.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/values/variant.h"

class AsyncOperation : public Object, public IAsyncOperation {
  DECLARE_CLASS(AsyncOperation, Object)
 public:
  /// State kNone (the class factory).
  AsyncOperation() = default;
  /// Same state and result, handler, context and progress sink retained.
  AsyncOperation(const AsyncOperation& other);
  /// Drops pending messages to and from it, releases what it holds.
  ~AsyncOperation() override;

  /// A new operation (count 1) in state kCompleted holding result.
  [[nodiscard]] static ObjectReference<AsyncOperation> createCompleted(const Variant& result);

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // IAsyncOperation
  int32_t getState() const override { return state_; }
  void getResult(Variant& out) const override { out = result_; }
  void cancel() override;
  tresult clearResult() override;
  void setCompletionHandler(IAsyncCompletionHandler* handler) override;
  void setContext(IUnknown* object) override;
  IUnknown* getContext() const override;

  /// Stores state when it differs; entering a final state calls the
  /// completion handler.
  void setState(int32_t state);
  /// Stores a copy of result that owns its text or object.
  void setResult(const Variant& result);
  /// The result (lent).
  const Variant& getResult() const { return result_; }
  bool isFinal() const { return state_ >= kCompleted; }

  /// The object that hears about the operation's progress (retained; may be
  /// null), e.g. the progress step of a batch.
  void setProgressSink(IUnknown* sink);
  /// The progress sink (lent), or null.
  IUnknown* getProgressSink() const { return progressSink_.get(); }

  /// The completion handler (lent), or null.
  IAsyncCompletionHandler* getCompletionHandler() const { return handler_.get(); }

  // IObserver: "setState".
  void notify(ISubject* subject, IMessage& message) override;

 protected:
  /// Calls the completion handler (when set) with this operation, keeping
  /// both alive for the call.
  void callCompletionHandler();

  int32_t state_ = kNone;
  Variant result_;
  ObjectReference<IAsyncCompletionHandler> handler_;
  ObjectReference<IUnknown> context_;
  ObjectReference<IUnknown> progressSink_;
};
