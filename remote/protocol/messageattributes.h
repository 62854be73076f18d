#pragma once
// One message of the device protocol: an attribute list whose attribute "id"
// names it ("Subscribe", "Synchronize", ...), presented as a Message so that
// it can be handed to observers. Argument 0 of the message view is the
// sender field of the record it was decoded from, argument 1 its receiver
// field (both integer 0 for a message built here).

#include <cstdint>

#include "core/attributes/attributes.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"
#include "platform/system/kernel/isubject.h"
#include "platform/zelnet/transportrecords.h"

class MessageAttributes : public Attributes, public IMessage {
  DECLARE_CLASS(MessageAttributes, Attributes)
 public:
  /// Bounds of a received body, the device's own: a small compressed body
  /// must not become a huge tree.
  static constexpr size_t kMaxInflatedBody = 16u * 1024u * 1024u;  ///< bytes after inflating
  static constexpr int32_t kMaxDepth = 64;                         ///< nested objects and arrays
  static constexpr int32_t kMaxValues = 65536;                     ///< values and containers, the message included

  /// An empty message (the class factory); sender and receiver 0.
  MessageAttributes() = default;
  /// A message whose "id" is id.
  explicit MessageAttributes(const char* id);
  /// A deep copy of the attributes, the header values and the id cache.
  MessageAttributes(const MessageAttributes& other);

  /// IMessage (retained), then as Attributes.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Attributes)

  // IMessage
  /// The text of "id" (read once, then cached); empty without one.
  const CString& getID() const override;
  /// 2.
  int32_t getArgCount() const override { return 2; }
  /// 0: the sender value; any other index: the receiver value.
  const Variant& getArg(int32_t index) const override { return index == 0 ? sender_ : receiver_; }

  /// Sets "id" to id.
  void setId(const char* id);
  const Variant& getSender() const { return sender_; }
  const Variant& getReceiver() const { return receiver_; }
  void setSender(const Variant& value) { sender_ = value; }
  void setReceiver(const Variant& value) { receiver_ = value; }

  /// Replaces the contents by the message of a received record: the
  /// record's sender and receiver (as signed 32-bit integers), then the body
  /// decoded by the record's code ("MJ" JSON text, "MZ" zlib JSON text, "BU"
  /// UBJSON, "BZ" zlib UBJSON; the body is read, never kept). False, with no
  /// attributes at all, for any other code and for a body that does not
  /// decode: malformed or truncated, over kMaxMessageBody, inflating beyond
  /// kMaxInflatedBody, nested deeper than kMaxDepth or holding more than
  /// kMaxValues values. Nothing of a failed body is kept.
  [[nodiscard]] bool decode(const Korvalis::ZEL::MessagePacket& packet);

  /// The message object behind an interface (lent): unknown's object when it
  /// is a MessageAttributes (or derived), else null.
  static MessageAttributes* cast(IUnknown* unknown);

 private:
  Variant sender_{int64_t{0}};
  Variant receiver_{int64_t{0}};
  mutable CString idCache_;
};
