#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/object/singleton.h"
#include "remote/client/pendingcall.h"

class MessageAttributes;

/// The remote method calls that wait for a device's "MethodResponse": it
/// hands out call ids (100 to 227, each in use while its call waits),
/// completes a call when its answer arrives and cancels the calls of a link
/// when the subscription is lost or given up.
///
/// One per process (instance(), made on first use and released with the
/// other singletons; exists() asks without making it). Holds one reference
/// to every waiting call. GUI thread only.
class PendingCallRegistry : public Object, public Singleton<PendingCallRegistry> {
 public:
  static constexpr int32_t kFirstCallId = 100;
  static constexpr int32_t kCallIdCount = 128;

  PendingCallRegistry() = default;
  ~PendingCallRegistry() override;

  /// Whether the registry has been made.
  static bool exists() { return peekInstance() != nullptr; }

  /// A free call id, marked as in use; -1 when all 128 are in use.
  int32_t allocateCallId();
  /// Adds a pending call (retained) whose id came from allocateCallId.
  /// False (nothing kept) for null, a call that is not pending, or an id
  /// already waiting.
  bool registerCall(PendingCall* call);
  /// Number of calls waiting.
  int32_t countCalls() const { return static_cast<int32_t>(calls_.size()); }
  /// Whether the id is marked as in use.
  bool isCallIdUsed(int32_t callId) const;

  /// Ends the first waiting call sent to serverId whose id is the message's
  /// "callid" (0 when missing; a device answers only its own calls): with "failed" 0 (or missing) it completes with
  /// "result" (empty when missing), otherwise it fails with an empty result. The call leaves the registry and its id is
  /// free again. A message that matches no call changes nothing.
  void handleResponse(const MessageAttributes& message, uint32_t serverId);
  /// Cancels every waiting call sent on linkId or to serverId, in order,
  /// and drops them. Only on the process's main thread; elsewhere nothing
  /// happens.
  void cancelCalls(uint32_t linkId, uint32_t serverId);

 private:
  void freeCallId(int32_t callId);

  std::bitset<kCallIdCount> used_;
  std::vector<ObjectReference<PendingCall>> calls_;
};
