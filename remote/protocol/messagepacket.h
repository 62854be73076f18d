#pragma once
// A message record ready to send: the 24-byte record of the network library
// (code, size 24, sender, receiver, body pointer and length) and the encoded
// body it points at, which the packet owns. Built, handed to the network
// manager's send (which copies what it needs) and destroyed.

#include <cstdint>
#include <vector>

#include "platform/zelnet/transportrecords.h"

class MessageAttributes;

class MessagePacket {
 public:
  /// A record without body (code 0): encode() makes it one.
  MessagePacket() = default;
  MessagePacket(const MessagePacket&) = delete;
  MessagePacket& operator=(const MessagePacket&) = delete;

  /// Encodes message as the body of a record of code ("MJ" compact JSON
  /// text, "MZ" that text as one zlib stream, "BU" UBJSON, "BZ" that UBJSON
  /// as one zlib stream). Sender and receiver come from the message's
  /// header values as 32-bit integers (a float truncated, anything else 0);
  /// callers that send the packet set them to their link and server ids.
  /// False, leaving a record without body, for another code, a message that
  /// does not serialise, or a body over the library's kMaxMessageBody.
  [[nodiscard]] bool encode(const MessageAttributes& message, uint32_t code);

  void setSender(uint32_t id) { record_.header.sender = id; }
  void setReceiver(uint32_t id) { record_.header.receiver = id; }

  /// The record to hand to the network manager (lent; points into this
  /// packet, valid while it lives and is not encoded again).
  const Korvalis::ZEL::PacketHeader* getRecord() const { return &record_.header; }
  const Korvalis::ZEL::MessagePacket& getMessageRecord() const { return record_; }
  /// The encoded body (lent).
  const std::vector<uint8_t>& getBody() const { return body_; }

 private:
  void clear();

  Korvalis::ZEL::MessagePacket record_{};
  std::vector<uint8_t> body_;
};
