#pragma once
// A value holding one reference to an asynchronous operation, with then() to
// chain further handlers.

#include "core/async/iasyncoperation.h"
#include "core/object/objectreference.h"

class Promise {
 public:
  /// Holds operation; null is replaced by a new operation that has already
  /// failed, so chained handlers still run.
  explicit Promise(ObjectReference<IAsyncOperation> operation);

  /// The operation (lent; never null).
  IAsyncOperation* getOperation() const { return operation_.get(); }
  IAsyncOperation* operator->() const { return operation_.get(); }

  /// A promise of a new operation that runs handler (retained; may be null)
  /// with this operation once it has finished (at once when it already has)
  /// and then ends in the same final state with the same result.
  Promise then(IAsyncCompletionHandler* handler) const;

 private:
  ObjectReference<IAsyncOperation> operation_;
};
