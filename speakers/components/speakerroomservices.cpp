/*
 * Holds one process-wide pointer that install overwrites and get returns, null until then.
 */
#include "speakers/components/speakerroomservices.h"

namespace {

SpeakerRoomServices* gServices = nullptr;  // lent

}  // namespace

SpeakerRoomServices* SpeakerRoomServices::get() { return gServices; }

void SpeakerRoomServices::install(SpeakerRoomServices* services) { gServices = services; }
