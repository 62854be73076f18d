#pragma once
// A value holding one reference to an asynchronous operation, with then() to
// chain further handlers.

#include "core/async/iasyncoperation.h"

class Promise {
 public:
  /// Takes over the caller's reference to operation; null is replaced by a
  /// new operation that has already failed, so chained handlers still run.
  explicit Promise(IAsyncOperation* operation);
  Promise(const Promise& other);
  Promise& operator=(const Promise& other);
  /// Releases the operation.
  ~Promise();

  /// The operation (lent; never null).
  IAsyncOperation* getOperation() const { return operation_; }
  IAsyncOperation* operator->() const { return operation_; }

  /// A promise of a new operation that runs handler (retained; may be null)
  /// with this operation once it has finished (at once when it already has)
  /// and then ends in the same final state with the same result.
  Promise then(IAsyncCompletionHandler* handler) const;

 private:
  IAsyncOperation* operation_;
};
