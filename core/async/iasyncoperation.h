#pragma once
// Work that finishes later: a state, a result and one completion handler.

#include <cstdint>

#include "platform/text/iunknown.h"

class Variant;
class IAsyncOperation;

/// Receives a finished operation.
class IAsyncCompletionHandler : public IUnknown {
 public:
  static constexpr UID iid{0x2F561B7F, 0x36D0, 0x4C10, 0x8B, 0x01, 0xB0, 0xF3, 0x9D, 0x51, 0x9E, 0xE4};
  /// operation is lent for the call; its state is final.
  virtual void onCompletion(IAsyncOperation& operation) = 0;

 protected:
  ~IAsyncCompletionHandler() = default;
};

class IAsyncOperation : public IUnknown {
 public:
  static constexpr UID iid{0x5395A579, 0xE320, 0x48DB, 0x8B, 0x40, 0x0F, 0xAE, 0x65, 0xB7, 0x2D, 0xFD};
  /// A second UID answered with the same interface.
  static constexpr UID iid2{0x26E783FE, 0x62BF, 0x427A, 0xA5, 0x44, 0x6B, 0xD2, 0x71, 0xE8, 0xDC, 0xF0};

  /// States; kCompleted, kFailed and kCancelled are final.
  enum State : int32_t { kNone = 0, kStarted = 1, kCompleted = 2, kFailed = 3, kCancelled = 4 };

  virtual int32_t getState() const = 0;
  /// A copy of the result (an owned text or object is retained for out).
  virtual void getResult(Variant& out) const = 0;
  /// Cancels an operation that has not finished: state kCancelled, then the
  /// completion handler. Does nothing once the state is final.
  virtual void cancel() = 0;
  /// Releases an owned result and empties it; answers kResultOk.
  virtual tresult clearResult() = 0;
  /// Retains handler (may be null) and releases the previous one; when the
  /// state is already final the new handler is called at once.
  virtual void setCompletionHandler(IAsyncCompletionHandler* handler) = 0;
  /// Retains object (may be null) as the attached object, releasing the
  /// previous one.
  virtual void setContext(IUnknown* object) = 0;
  /// The attached object (lent); without one, the context of a completion
  /// handler that is itself an operation; else null.
  virtual IUnknown* getContext() const = 0;

 protected:
  ~IAsyncOperation() = default;
};
