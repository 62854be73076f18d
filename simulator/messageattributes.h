#pragma once

#include <cstdint>
#include <functional>

#include "base/io/buffer.h"
#include "protocol/protocolrecords.h"
#include "simulator/core/attributes/attributes.h"

namespace Core {
class AttributeHandler;
namespace IO {
class MemoryStream;
}
}  // namespace Core

namespace Korvalis {
namespace ZEL {

/// A message packet being built for sending: the 24-byte record and the
/// encoded body it owns. The record's body pointer and length always
/// describe the owned bytes; the network library copies both when sending.
struct OutgoingMessage {
  MessagePacket packet{};
  Core::IO::Buffer body;  ///< owned body bytes

  /// Takes over the stream's block as the body (the stream is left empty)
  /// and points the record at it.
  void takeBody(Core::IO::MemoryStream& stream);
  PacketHeader* record();
};

/// One protocol message: an attribute list whose attribute "id" names it,
/// with the sender and receiver ids of the packet it came from (both 0 for
/// a message built here for sending). Owns its attributes.
class MessageAttributes : public Core::Portable::Attributes {
 public:
  static constexpr int kMaxDepth = 64;  ///< deepest nesting accepted in a body
  /// Most values and containers (the message object included) accepted in
  /// a body: a small compressed body must not become millions of values.
  static constexpr int kMaxElements = 65536;

  MessageAttributes();

  uint32_t getSenderId() const { return senderId; }
  uint32_t getReceiverId() const { return receiverId; }
  void setSenderId(uint32_t id) { senderId = id; }
  void setReceiverId(uint32_t id) { receiverId = id; }

  /// Sets the attribute "id" to the text.
  void setId(const char* name);
  /// The text of the first attribute "id" when it is a text, else "".
  const char* getId() const;

  /// Decodes a received message packet by its code ('MJ' JSON text, 'MZ'
  /// compressed JSON text, 'BU' binary JSON, 'BZ' compressed binary JSON).
  /// Copies the header ids and replaces the attributes. Answers false when
  /// the code is not a message code or the body does not decode (too large
  /// when inflated, nested deeper than kMaxDepth, more than kMaxElements
  /// values, malformed); the attributes then hold what was read before the
  /// error, or nothing for a foreign code.
  [[nodiscard]] bool readPacket(const MessagePacket& packet);

 private:
  uint32_t senderId = 0;
  uint32_t receiverId = 0;
};

/// Encodes the events that write sends to the handler it is given (one
/// whole document) into the body: text JSON or binary JSON by encoding
/// ('MJ'/'MZ' or 'BU'/'BZ'), compressed for 'MZ' and 'BZ'. Answers false,
/// leaving the message without body, when write or the encoding fails.
[[nodiscard]] bool encodeMessageEvents(OutgoingMessage& out, uint32_t encoding,
                                       const std::function<bool(Core::AttributeHandler&)>& write);

/// Encodes the attributes into the body as text JSON or binary JSON
/// (by encoding: 'MJ'/'MZ' or 'BU'/'BZ'), compressing for 'MZ' and 'BZ'.
/// Answers false, leaving the message without body, when encoding fails.
[[nodiscard]] bool encodeMessageBody(OutgoingMessage& out, const Core::Portable::Attributes& attributes,
                                     uint32_t encoding);

/// Makes an 'MJ' message packet from the attributes: compact JSON text,
/// uncompressed, sender and receiver ids from the message. Answers false
/// when the body cannot be encoded.
[[nodiscard]] bool buildMessagePacket(OutgoingMessage& out, const MessageAttributes& message);

/// Makes the stream's bytes the body of the packet: the stream's block
/// itself, or its bytes compressed with zlib (header, window 15) when asked.
/// Answers false, leaving the body empty, when compression fails.
[[nodiscard]] bool setMessageBody(OutgoingMessage& out, Core::IO::MemoryStream& stream, bool compress);

}  // namespace ZEL
}  // namespace Korvalis
