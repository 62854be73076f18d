#pragma once
// A speaker as discovery lists it, for the tests of what builds on the
// speaker list: a description of type "SPK" on this machine, added to the
// manager as a found server would be.

#include <cstdint>

#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "remote/network/serverdescription.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"

/// The item manager made of a speaker of model with serial and server id
/// (lent: the manager's list holds it), or null when it made none.
inline SpeakerNetworkItem* addListedSpeaker(SpeakerNetworkManager& manager, const char* model, const char* serial,
                                            int32_t id) {
  auto d = makeObject<ServerDescription>();
  d->deviceType = String("SPK");
  d->name = String(model);
  d->identifier = String(serial);
  d->serverId = id;
  d->address = String("127.0.0.1");
  d->uniqueId = String(serial);
  manager.addServer(d.get());
  return manager.findItemBySpeakerId(String(serial));
}
