/*
 * Puts a call made with ids straight into kStarted, which registerCall requires.
 */
#include "remote/client/pendingcall.h"

DEFINE_CLASS(PendingCall, AsyncOperation, "PendingCall");

PendingCall::PendingCall(int32_t callId, uint32_t linkId, uint32_t serverId)
    : callId_(callId), linkId_(linkId), serverId_(serverId) {
  state_ = kStarted;
}
