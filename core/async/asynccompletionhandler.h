#pragma once
// The base of small counted completion handlers: an Unknown with the handler
// interface. Subclasses implement onCompletion.

#include "core/async/iasyncoperation.h"
#include "core/object/unknown.h"

class AsyncCompletionHandler : public Unknown, public IAsyncCompletionHandler {
 public:
  AsyncCompletionHandler() = default;

  /// Answers IAsyncCompletionHandler (retained) and IUnknown.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Unknown)
};
