#pragma once
// A counted, named notification {id, up to eight Variant arguments}.
//
// The usual use is a message on the stack handed to signal() or to an
// observer's notify() and destroyed after the call; a message handed to
// deferSignal() or post() is made with new and released by its creator after
// the call (the queue keeps its own reference).

#include <cstdint>

#include "core/object/object.h"
#include "core/text/cstring.h"
#include "core/values/variant.h"

/// Ids of messages the object model sends.
namespace Signals {
inline constexpr const char* kChanged = "changed";
inline constexpr const char* kDestroyed = "destroyed";
}  // namespace Signals

class Message : public Object, public IMessage {
  DECLARE_CLASS(Message, Object)
 public:
  static constexpr int32_t kMaxArgs = 8;

  /// A message with an empty id (the class factory).
  Message() = default;
  /// Each argument is copied and made owned, so the message keeps its texts
  /// and objects alive.
  explicit Message(const CString& id);
  Message(const CString& id, const Variant& a0);
  Message(const CString& id, const Variant& a0, const Variant& a1);
  Message(const CString& id, const Variant& a0, const Variant& a1, const Variant& a2);
  Message(const CString& id, const Variant& a0, const Variant& a1, const Variant& a2, const Variant& a3);
  /// Copies the id (sharing its buffer) and the first eight arguments; an
  /// argument the other owned stays owned (retained), a borrowed one stays
  /// borrowed.
  explicit Message(const IMessage& other);
  Message(const Message& other);
  ~Message() override;

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // IMessage
  const CString& getID() const override { return id_; }
  int32_t getArgCount() const override { return argCount_; }
  const Variant& getArg(int32_t index) const override;

  /// True when the id equals text byte for byte (null counts as "").
  bool hasId(const char* text) const { return id_ == text; }
  bool hasId(const CString& text) const { return id_ == text; }
  /// True when the id begins with prefix byte for byte (null or "" always).
  bool hasIdPrefix(const char* prefix) const;

  /// Replaces the id.
  void setID(const CString& id) { id_ = id; }
  /// Appends an argument (copied and made owned); false when eight are held.
  bool addArg(const Variant& value);

  // Scripting: properties "id" (get, set as "ASCI" text) and "argCount"
  // (get); methods "getArg"(index) and "getArgCount".
  bool getProperty(Variant& value, const CString& name) override;
  bool setProperty(const CString& name, const Variant& value) override;
  bool invokeMethod(Variant& result, IMessage& message) override;

  /// The shared empty Variant answered for indices out of range.
  static const Variant& emptyArg();

 private:
  CString id_;
  int32_t argCount_ = 0;
  Variant args_[kMaxArgs];
};

/// True when message's id equals text (null counts as "").
bool messageHasId(const IMessage& message, const char* text);
