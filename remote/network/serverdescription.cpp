/*
 * Copies one announced server record into an object that keeps its own texts, splitting the
 * version off the announced name on the way.
 */
#include "remote/network/serverdescription.h"

#include "platform/zelnet/iserverlistener.h"

DEFINE_CLASS(ServerDescription, Object, "ServerDescription");

namespace {

String utf8(const char* text) { return String(text ? text : "", TextEncoding::UTF8); }

}  // namespace

tresult ServerDescription::queryInterface(const UID& iid, void** out) {
  return provideInterface<IServerDescription>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

void ServerDescription::assign(const Korvalis::ZEL::ServerInfo& info) {
  name = utf8(info.name);
  // Emptied first, so that an object assigned a second time does not keep its old version when the
  // new name has no slash.
  version = String();
  const int32_t slash = name.find(String("/"), kStringFromEnd);
  if (slash >= 0) {
    // The version is cut while name is still whole: in "Spk/1.2" slash is 3, so the version starts
    // at index 4 and name then keeps 3 characters.
    version = name.subString(slash + 1);
    name = name.subString(0, slash);
  }
  deviceType = utf8(info.deviceType);
  identifier = utf8(info.identifier);
  if (info.classId) (void)classUID.fromCString(info.classId);  // a malformed text leaves it
  flags = info.flags;
}
