#pragma once

#include <cstdint>

#include "core/async/asyncoperation.h"

/// A remote method call waiting for the device's "MethodResponse": an
/// AsyncOperation (pending while kStarted) with the id the call was sent
/// with and the link and device it went to. The PendingCallRegistry holds
/// one reference while the call waits; the issuer holds its own and
/// observes it through the completion handler.
class PendingCall : public AsyncOperation {
  DECLARE_CLASS(PendingCall, AsyncOperation)
 public:
  /// Call id 0, link 0, server 0, state kNone (the class factory).
  PendingCall() = default;
  /// A pending call (kStarted) sent with callId on linkId to serverId.
  PendingCall(int32_t callId, uint32_t linkId, uint32_t serverId);
  PendingCall(const PendingCall& other) = default;

  int32_t getCallId() const { return callId_; }
  uint32_t getLinkId() const { return linkId_; }
  uint32_t getServerId() const { return serverId_; }

 private:
  int32_t callId_ = 0;
  uint32_t linkId_ = 0;
  uint32_t serverId_ = 0;
};
