// Rooms that hold no speaker and answer nothing: the base of the tests'
// stand-ins for what the rooms install, each overriding only what it records.
#pragma once

#include "core/text/string.h"
#include "speakers/components/speakerroomservices.h"

class NoRooms : public SpeakerRoomServices {
 public:
  bool holdsSpeaker(SpeakerComponent*) override { return false; }
  void detachSpeaker(SpeakerNetworkItem*) override {}
  void removeSpeakerFromRooms(const String&) override {}
  void soloChanged(SpeakerComponent*, bool, double) override {}
  bool canDragSpeakers() override { return false; }
  void showSpeakerProperties(SpeakerNetworkItem*) override {}
};
