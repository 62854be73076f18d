/*
 * Takes calls that wait for a device's answer from the allocation of an id to the answer, failure
 * or cancellation that ends them. The two helpers make a registered call and the answer that names
 * it; the tests hand the answer to the registry together with the server it came from and read the
 * outcome from the call. The tests hold references of their own, so a call can still be read after
 * the registry has let it go.
 */
#include "remote/client/pendingcallregistry.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "remote/protocol/messageattributes.h"

namespace {

ObjectReference<PendingCall> waiting(PendingCallRegistry& registry, uint32_t link, uint32_t server) {
  auto call = makeObject<PendingCall>(registry.allocateCallId(), link, server);
  EXPECT_TRUE(registry.registerCall(call.get()));
  return call;
}

ObjectReference<MessageAttributes> response(int32_t callId) {
  auto m = makeObject<MessageAttributes>("MethodResponse");
  m->setInt64(CString("callid"), callId);
  return m;
}

}  // namespace

TEST(PendingCallRegistry, ResponsesCompleteOrFailTheirCallOnce) {
  PendingCallRegistry registry;
  auto completes = waiting(registry, 1, 10);
  auto fails = waiting(registry, 1, 10);
  auto ok = response(completes->getCallId());
  ok->setString(CString("result"), String("done"));
  registry.handleResponse(*ok.get(), 10);
  EXPECT_EQ(completes->getState(), IAsyncOperation::kCompleted);
  EXPECT_TRUE(completes->getResult().asString() == String("done"));
  EXPECT_FALSE(registry.isCallIdUsed(completes->getCallId()));

  auto failed = response(fails->getCallId());
  failed->setInt64(CString("failed"), 1);
  failed->setInt64(CString("result"), 5);
  // The 5 sent along with the failure is dropped: the call fails and its result stays empty.
  registry.handleResponse(*failed.get(), 10);
  EXPECT_EQ(fails->getState(), IAsyncOperation::kFailed);
  EXPECT_TRUE(fails->getResult().isEmpty());

  // A second answer to the same id finds nothing.
  registry.handleResponse(*failed.get(), 10);
  EXPECT_EQ(registry.countCalls(), 0);
}

TEST(PendingCallRegistry, ADeviceAnswersOnlyTheCallsSentToIt) {
  PendingCallRegistry registry;
  auto call = waiting(registry, 1, 10);
  auto answer = response(call->getCallId());
  registry.handleResponse(*answer.get(), 11);  // another device guessing the id
  EXPECT_EQ(call->getState(), IAsyncOperation::kStarted);
  EXPECT_TRUE(registry.isCallIdUsed(call->getCallId()));
  registry.handleResponse(*answer.get(), 10);
  EXPECT_EQ(call->getState(), IAsyncOperation::kCompleted);
}

TEST(PendingCallRegistry, CancellingByServerReachesEveryLinkButOnlyOnTheMainThread) {
  PendingCallRegistry registry;
  auto a = waiting(registry, 1, 10);
  auto b = waiting(registry, 2, 10);
  auto other = waiting(registry, 3, 11);
  // Joined before the count is read, so the other thread's attempt is over by then; all three
  // calls must still be registered.
  std::thread([&] { registry.cancelCalls(0, 10); }).join();
  EXPECT_EQ(registry.countCalls(), 3);
  // A link of 0 stands for every link: the calls on links 1 and 2 end, the one to server 11 stays.
  registry.cancelCalls(0, 10);
  EXPECT_EQ(a->getState(), IAsyncOperation::kCancelled);
  EXPECT_EQ(b->getState(), IAsyncOperation::kCancelled);
  EXPECT_EQ(other->getState(), IAsyncOperation::kStarted);
  EXPECT_EQ(registry.countCalls(), 1);
  // Here the server is 0 and the link alone selects the call.
  registry.cancelCalls(3, 0);
  EXPECT_EQ(other->getState(), IAsyncOperation::kCancelled);
}

TEST(PendingCallRegistry, OneHundredTwentyEightIdsThenNoneUntilOneIsFree) {
  PendingCallRegistry registry;
  std::vector<ObjectReference<PendingCall>> calls;
  for (int i = 0; i < PendingCallRegistry::kCallIdCount; ++i) calls.push_back(waiting(registry, 1, 10));
  EXPECT_EQ(calls.front()->getCallId(), 100);
  // 128 ids starting at 100: 100 + 128 - 1 = 227.
  EXPECT_EQ(calls.back()->getCallId(), 227);
  EXPECT_EQ(registry.allocateCallId(), -1);
  // The answer frees the id although the vector still holds the call. 150 is then the one free id,
  // so the next allocation must give it.
  registry.handleResponse(*response(150).get(), 10);
  EXPECT_EQ(registry.allocateCallId(), 150);
}
