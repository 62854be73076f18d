/*
 * Checks operations that move to a final state and the promises that chain them. Reaching a final
 * state calls the completion handler, whether the change comes from setState(), from cancel(), or
 * from a "setState" message that SignalHandler delivers during pump(). Promise::then() gives a
 * further operation that ends with the state and result of its source and runs the given handler
 * on the way. Retain counts and a handler that releases its own operation show who keeps what
 * alive.
 */
#include "core/async/asyncoperation.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/async/asynccompletionhandler.h"
#include "core/async/chainedoperation.h"
#include "core/async/promise.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "platform/system/kernel/signalhandler.h"
#include "testobjects.h"

namespace {

/// Records every completion it sees: the operation and its state then.
class Recorder : public AsyncCompletionHandler {
 public:
  // Stores a plain pointer without a reference, good for comparing but not for use later. The
  // state is copied because the operation may change or be gone by the time a test looks.
  void onCompletion(IAsyncOperation& operation) override {
    calls.push_back(&operation);
    states.push_back(operation.getState());
  }
  std::vector<IAsyncOperation*> calls;
  std::vector<int32_t> states;
};

// Nothing happens until pump() runs. The local reference to the message ends on return, so the
// queue has to hold its own until delivery.
void postState(AsyncOperation* op, int32_t state) {
  auto message = makeObject<Message>("setState", Variant(state));
  SignalHandler::instance().post(op->asObserver(), message.get(), 0);
}

TEST(AsyncOperation, HandlersRunOnceWhenTheStateBecomesFinal) {
  auto recorder = makeObject<Recorder>();
  auto running = makeObject<AsyncOperation>();
  running->setState(IAsyncOperation::kStarted);
  running->setCompletionHandler(recorder.get());
  EXPECT_TRUE(recorder->calls.empty());
  // The result goes in before the final state, because the handler runs inside setState() and may
  // read it there.
  running->setResult(Variant("done"));
  running->setState(IAsyncOperation::kCompleted);
  ASSERT_EQ(recorder->calls.size(), 1u);
  Variant result;
  running->getResult(result);
  EXPECT_TRUE(result.asString().equals(String("done")));

  // Installed after completion: called at once.
  auto completed = AsyncOperation::createCompleted(Variant(7));
  completed->setCompletionHandler(recorder.get());
  ASSERT_EQ(recorder->calls.size(), 2u);
  // The cast yields the interface pointer that the handler was given, so both sides compare as the
  // same type.
  EXPECT_EQ(recorder->calls[1], static_cast<IAsyncOperation*>(completed.get()));

  // Cancelling a finished operation changes nothing and calls nobody.
  completed->cancel();
  EXPECT_EQ(completed->getState(), IAsyncOperation::kCompleted);
  EXPECT_EQ(recorder->calls.size(), 2u);

  // Cancelling twice calls the handler once.
  auto cancelled = makeObject<AsyncOperation>();
  cancelled->setCompletionHandler(recorder.get());
  cancelled->cancel();
  cancelled->cancel();
  EXPECT_EQ(cancelled->getState(), IAsyncOperation::kCancelled);
  // Three and not four: the second cancel() found the operation already final.
  EXPECT_EQ(recorder->calls.size(), 3u);

  EXPECT_EQ(completed->clearResult(), kResultOk);
  completed->getResult(result);
  EXPECT_TRUE(result.isEmpty());
}

TEST(AsyncOperation, PostedStateChangesArriveFromTheRunLoop) {
  auto recorder = makeObject<Recorder>();
  auto op = makeObject<AsyncOperation>();
  op->setState(IAsyncOperation::kStarted);
  op->setCompletionHandler(recorder.get());
  postState(op.get(), IAsyncOperation::kStarted);  // the current state: nothing happens
  SignalHandler::instance().pump();
  EXPECT_TRUE(recorder->calls.empty());
  // The state may arrive as a double and is turned into an integer state, here kFailed. Calling
  // notify() directly skips the queue, so no pump() is needed.
  Message doubled("setState", Variant(3.7));
  op->notify(nullptr, doubled);
  EXPECT_EQ(op->getState(), IAsyncOperation::kFailed);
  EXPECT_EQ(recorder->calls.size(), 1u);

  // A pending message dies with its operation.
  auto doomed = makeObject<AsyncOperation>();
  doomed->setCompletionHandler(recorder.get());
  postState(doomed.get(), IAsyncOperation::kCompleted);
  // Drops the last reference while the message is still queued. Delivering it would touch a freed
  // object or raise the count of calls to 2.
  doomed.reset();
  SignalHandler::instance().pump();
  EXPECT_EQ(recorder->calls.size(), 1u);
}

TEST(AsyncOperation, CloneContextAndProgressSink) {
  auto op = makeObject<AsyncOperation>();
  auto context = makeObject<Probe>(1);
  auto sink = makeObject<Probe>(2);
  op->setContext(context->asUnknown());
  op->setProgressSink(sink->asUnknown());
  op->setResult(Variant(5));
  // One reference is the test's own, the other is held by the operation.
  EXPECT_EQ(context->getRetainCount(), 2);
  EXPECT_EQ(op->getProgressSink(), sink->asUnknown());
  // clone() returns a new object with its creation reference, which adoptReference() takes over
  // without adding another. Context and result come along.
  auto copy = adoptReference(static_cast<AsyncOperation*>(op->clone()));
  EXPECT_EQ(copy->getContext(), context->asUnknown());
  EXPECT_EQ(copy->getResult().asInt(), 5);
  // Both operations hold the context, so both must go before its count can return to 1.
  copy.reset();
  op.reset();
  EXPECT_EQ(context->getRetainCount(), 1);
  EXPECT_EQ(sink->getRetainCount(), 1);
}

TEST(Promise, ChainedOperationsEndAsTheirSourceEnded) {
  struct Case {
    int32_t sourceState;
    int32_t expected;
  } cases[] = {{IAsyncOperation::kCompleted, IAsyncOperation::kCompleted},
               {IAsyncOperation::kFailed, IAsyncOperation::kFailed},
               {IAsyncOperation::kCancelled, IAsyncOperation::kCancelled}};
  for (const Case& c : cases) {
    auto user = makeObject<Recorder>();
    auto* source = new AsyncOperation;  // lent: the promise takes the creation reference
    source->setState(IAsyncOperation::kStarted);
    // The temporary promise dies with this statement, which leaves the chained operation to keep
    // the source alive.
    Promise chained = Promise(adoptReference<IAsyncOperation>(source)).then(user.get());
    // The chain does not mirror kStarted; it waits for the source to end.
    EXPECT_EQ(chained->getState(), IAsyncOperation::kNone);
    source->setResult(Variant(42));
    // The raw pointer must not be used after this line, because the chain gives up its source as
    // it ends.
    source->setState(c.sourceState);
    ASSERT_EQ(user->calls.size(), 1u);
    EXPECT_EQ(user->states[0], c.sourceState);
    EXPECT_EQ(chained->getState(), c.expected);
    Variant result;
    chained->getResult(result);
    EXPECT_EQ(result.asInt(), 42);
  }
}

TEST(Promise, OfNothingFailsAndStillRunsTheHandler) {
  auto user = makeObject<Recorder>();
  auto after = makeObject<Recorder>();
  // A promise made from null still has an operation behind it, one that has already failed, so it
  // can be dereferenced and chained as usual.
  Promise p(nullptr);
  EXPECT_EQ(p->getState(), IAsyncOperation::kFailed);
  // The source is final already, so the handler runs inside then() and no pump() is needed.
  Promise chained = p.then(user.get());
  EXPECT_EQ(user->calls.size(), 1u);
  EXPECT_EQ(chained->getState(), IAsyncOperation::kFailed);
  Promise last = chained.then(after.get());  // a chain of chains ends the same way
  EXPECT_EQ(after->states, (std::vector<int32_t>{IAsyncOperation::kFailed}));
  EXPECT_EQ(last->getState(), IAsyncOperation::kFailed);
}

/// Drops the last reference to the operation it serves while handling it,
/// then still looks at the operation.
class Dropper : public AsyncCompletionHandler {
 public:
  // Releasing held gives up the sole outside reference, so getState() works only if setState()
  // keeps the operation alive around the call.
  void onCompletion(IAsyncOperation& operation) override {
    releaseAndClear(held);
    seenState = operation.getState();
  }
  // A raw pointer that owns one reference, taken over from new without a further retain.
  AsyncOperation* held = nullptr;
  int32_t seenState = -1;
};

TEST(AsyncOperation, StaysAliveWhileItCallsItsHandler) {
  auto dropper = makeObject<Dropper>();
  auto* op = new AsyncOperation;
  dropper->held = op;  // the only reference
  op->setState(IAsyncOperation::kStarted);
  op->setCompletionHandler(dropper.get());
  op->setState(IAsyncOperation::kFailed);  // op is gone once this returns
  EXPECT_EQ(dropper->seenState, IAsyncOperation::kFailed);
  EXPECT_EQ(dropper->held, nullptr);
}

TEST(Promise, TheChainLetsGoOfItsSourceWhenItEnds) {
  // Only the chained operation holds the source, which completes from a
  // posted message; the chain drops it during that very delivery.
  auto user = makeObject<Recorder>();
  auto* source = new AsyncOperation;  // lent: the promise takes the creation reference
  source->setState(IAsyncOperation::kStarted);
  Promise chained = Promise(adoptReference<IAsyncOperation>(source)).then(user.get());
  // The temporary promise is gone, so this single reference belongs to the chained operation.
  EXPECT_EQ(source->getRetainCount(), 1);
  postState(source, IAsyncOperation::kFailed);
  SignalHandler::instance().pump();
  EXPECT_EQ(chained->getState(), IAsyncOperation::kFailed);
  // then() returns a promise whose operation is a ChainedOperation, which the static_cast relies
  // on. Its source is null once the chain has ended.
  EXPECT_EQ(static_cast<ChainedOperation*>(chained.getOperation())->getSource(), nullptr);
  EXPECT_EQ(user->calls.size(), 1u);
}

TEST(Promise, CancellingTheChainCancelsTheSource) {
  auto source = makeObject<AsyncOperation>();
  source->setState(IAsyncOperation::kStarted);
  // A chain without a handler is allowed and still passes on cancellation and the final state.
  Promise chained = Promise(source).then(nullptr);
  auto context = makeObject<Probe>(1);
  source->setContext(context->asUnknown());
  // The chained operation does not look to its source for a context; the fallback runs only the
  // other way, from source to chain.
  EXPECT_EQ(chained->getContext(), nullptr);
  chained->cancel();
  EXPECT_EQ(source->getState(), IAsyncOperation::kCancelled);
  EXPECT_EQ(chained->getState(), IAsyncOperation::kCancelled);
}

TEST(AsyncOperation, ContextFallsBackToAChainedOperation) {
  auto source = makeObject<AsyncOperation>();
  Promise p(source);
  Promise chained = p.then(nullptr);
  auto context = makeObject<Probe>(1);
  chained->setContext(context->asUnknown());
  EXPECT_EQ(source->getContext(), context->asUnknown());
  // Ends both operations before the test leaves, since a chain lets go of its source only when it
  // ends.
  source->cancel();
}

}  // namespace
