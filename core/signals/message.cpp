/*
 * Carries an id and a fixed array of arguments from a sender to its receivers, and exposes both to
 * scripts. Arguments given one by one pass through addArg, which makes them owned, while copying
 * another message assigns them directly. Slots at or beyond argCount_ are not readable: getArg
 * answers a shared empty value for them.
 */
#include "core/signals/message.h"

#include <cstring>

namespace {
const MethodRow kMessageMethods[] = {
    {"getArg", "index", "variant"},
    {"getArgCount", nullptr, "int"},
    {nullptr, nullptr, nullptr},
};
}  // namespace

// Creatable, but not registered by name.
DEFINE_CLASS(Message, Object, "Message", .methods = kMessageMethods);

Message::Message(const CString& id) : id_(id) {}

Message::Message(const CString& id, const Variant& a0) : id_(id) { addArg(a0); }

Message::Message(const CString& id, const Variant& a0, const Variant& a1) : id_(id) {
  addArg(a0);
  addArg(a1);
}

Message::Message(const CString& id, const Variant& a0, const Variant& a1, const Variant& a2) : id_(id) {
  addArg(a0);
  addArg(a1);
  addArg(a2);
}

Message::Message(const CString& id, const Variant& a0, const Variant& a1, const Variant& a2, const Variant& a3)
    : id_(id) {
  addArg(a0);
  addArg(a1);
  addArg(a2);
  addArg(a3);
}

Message::Message(const IMessage& other) : Object(), IMessage(), id_(other.getID()) {
  int32_t n = other.getArgCount();
  // Another IMessage may report more than fits: a count of 10 is cut to 8, and a negative one
  // skips the loop and is stored as 0.
  if (n > kMaxArgs) n = kMaxArgs;
  for (int32_t i = 0; i < n; ++i) args_[i] = other.getArg(i);  // Variant copy keeps ownership as it was
  argCount_ = n < 0 ? 0 : n;
}

Message::Message(const Message& other) : Message(static_cast<const IMessage&>(other)) {}

Message::~Message() {
  for (Variant& v : args_) v.clear();
}

tresult Message::queryInterface(const UID& iid, void** out) {
  return provideInterface<IMessage>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

const Variant& Message::emptyArg() {
  // Allocated once and not deleted, so the reference stays valid even while static objects are
  // destroyed at exit.
  static const Variant* empty = new Variant;
  return *empty;
}

const Variant& Message::getArg(int32_t index) const {
  return index >= 0 && index < argCount_ ? args_[index] : emptyArg();
}

bool Message::addArg(const Variant& value) {
  if (argCount_ >= kMaxArgs) return false;
  args_[argCount_] = value;
  // The stored copy is made owned, not the caller's value, and the slot becomes visible only when
  // the count rises.
  args_[argCount_].share();
  ++argCount_;
  return true;
}

bool Message::getProperty(Variant& value, const CString& name) {
  if (name == "id") {
    value = id_.str();
    return true;
  }
  if (name == "argCount") {
    value = argCount_;
    return true;
  }
  return false;
}

bool Message::setProperty(const CString& name, const Variant& value) {
  if (name == "id") {
    String text;
    value.toString(text);
    id_ = CString(text, TextEncoding::ASCII);
    return true;
  }
  return false;
}

bool Message::invokeMethod(Variant& result, IMessage& message) {
  const CString& method = message.getID();
  if (method == "getArg") {
    // Two messages are involved: the call supplies the index, this one the answer. If this message
    // holds 5 and 7, a call with argument 1 yields 7.
    result = getArg(message.getArg(0).asInt());
    return true;
  }
  if (method == "getArgCount") {
    result = argCount_;
    return true;
  }
  return false;
}

bool messageHasId(const IMessage& message, const char* text) { return message.getID() == text; }

bool Message::hasIdPrefix(const char* prefix) const {
  if (!prefix) return true;
  // Only the prefix's length is compared: "changed" matches "change" on six characters, while a
  // shorter id differs at its terminator.
  return std::strncmp(id_.str(), prefix, std::strlen(prefix)) == 0;
}
