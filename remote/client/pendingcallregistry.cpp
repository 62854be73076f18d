/*
 * Follows remote calls from their id to their end. The issuer takes an id, puts it in a
 * PendingCall and registers that; handleResponse or cancelCalls later removes the call, frees the
 * id and sets the final state. The id bits and the call list are separate: registering marks no
 * id, and an allocated id stays in use until a registered call carrying it ends.
 */
#include "remote/client/pendingcallregistry.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "remote/protocol/messageattributes.h"

namespace {

// On Linux the first thread's id equals the process id.
bool onMainThread() { return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid(); }

}  // namespace

PendingCallRegistry::~PendingCallRegistry() = default;

int32_t PendingCallRegistry::allocateCallId() {
  // The lowest free id wins: with bits 0 and 1 set, the answer is 102.
  for (int32_t i = 0; i < kCallIdCount; ++i)
    if (!used_.test(static_cast<size_t>(i))) {
      used_.set(static_cast<size_t>(i));
      return kFirstCallId + i;
    }
  return -1;
}

bool PendingCallRegistry::isCallIdUsed(int32_t callId) const {
  const int32_t bit = callId - kFirstCallId;
  return bit >= 0 && bit < kCallIdCount && used_.test(static_cast<size_t>(bit));
}

void PendingCallRegistry::freeCallId(int32_t callId) {
  const int32_t bit = callId - kFirstCallId;
  if (bit >= 0 && bit < kCallIdCount) used_.reset(static_cast<size_t>(bit));
}

bool PendingCallRegistry::registerCall(PendingCall* call) {
  if (!call || call->getState() != IAsyncOperation::kStarted) return false;
  for (const auto& waiting : calls_)
    if (waiting->getCallId() == call->getCallId()) return false;
  calls_.emplace_back(call);
  return true;
}

void PendingCallRegistry::handleResponse(const MessageAttributes& message, uint32_t serverId) {
  const int64_t callId = message.getInt64(CString("callid"));
  for (auto it = calls_.begin(); it != calls_.end(); ++it) {
    if ((*it)->getCallId() != callId || (*it)->getServerId() != serverId) continue;
    // Out of the list first: a completion handler may issue calls of its own.
    ObjectReference<PendingCall> call = std::move(*it);
    calls_.erase(it);
    freeCallId(call->getCallId());
    // A call that has already left kStarted, such as a cancelled one, keeps its state.
    if (call->getState() == IAsyncOperation::kStarted) {
      if (message.getInt64(CString("failed")) == 0) {
        Variant result;
        message.getAttribute(result, CString("result"));
        // The result goes in before the state, so that whoever reacts to kCompleted can read it.
        call->setResult(result);
        call->setState(IAsyncOperation::kCompleted);
      } else {
        call->setState(IAsyncOperation::kFailed);
      }
    }
    return;
  }
}

void PendingCallRegistry::cancelCalls(uint32_t linkId, uint32_t serverId) {
  if (!onMainThread()) return;
  // States are set only after the loop, since a handler run by setState could change calls_ and
  // invalidate the iterator.
  std::vector<ObjectReference<PendingCall>> cancelled;
  for (auto it = calls_.begin(); it != calls_.end();) {
    if ((*it)->getLinkId() == linkId || (*it)->getServerId() == serverId) {
      freeCallId((*it)->getCallId());
      cancelled.push_back(std::move(*it));
      it = calls_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& call : cancelled)
    if (call->getState() != IAsyncOperation::kCancelled) call->setState(IAsyncOperation::kCancelled);
}
