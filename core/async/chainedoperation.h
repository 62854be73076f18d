#pragma once
// The operation that Promise::then makes: it waits for a source operation,
// runs the user's handler with the source, takes over the source's result and
// ends in the source's final state (completed, failed or cancelled). It
// reports the class of AsyncOperation.
//
// Ownership: it holds the source and the user's handler until the source has
// finished; the source holds it as its completion handler meanwhile.

#include "core/async/asyncoperation.h"
#include "core/object/objectreference.h"

class ChainedOperation : public AsyncOperation, public IAsyncCompletionHandler {
 public:
  /// Retains source and handler (handler may be null). The caller installs
  /// the new operation as the source's completion handler.
  ChainedOperation(IAsyncOperation* source, IAsyncCompletionHandler* handler);
  ChainedOperation(const ChainedOperation&) = delete;
  ChainedOperation& operator=(const ChainedOperation&) = delete;

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(AsyncOperation)
  [[nodiscard]] Object* clone() const override;

  /// Forwards to the source while it runs.
  void cancel() override;

  // IAsyncCompletionHandler: the source finished.
  void onCompletion(IAsyncOperation& source) override;

  /// The source (lent) until it finished, then null.
  IAsyncOperation* getSource() const { return source_.get(); }

 private:
  // The handler is declared first so that the source goes first.
  ObjectReference<IAsyncCompletionHandler> userHandler_;
  ObjectReference<IAsyncOperation> source_;
};
