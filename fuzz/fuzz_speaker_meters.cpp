// links: speakers resources
//
// A meter packet ("BM", "SM") as a speaker receives it from its device: the
// record's bytes (missing bytes are zero, bytes beyond the record are not
// part of it) handed to a QV speaker and to a Dovrin speaker, each with its
// meter models made, so every meter kind and group reaches a holder.
//
// Checked: the sanitizers, and that a packet is either taken or refused
// (counted), never both.

#include <cstring>
#include <string>

#include "core/object/objectreference.h"
#include "fuzz/support/fuzztarget.h"
#include "fuzz/support/speakertree.h"
#include "platform/system/kernel/signalhandler.h"
#include "protocol/protocolrecords.h"
#include "speakers/components/dovrinspeakercomponent.h"
#include "speakers/components/qvspeakercomponent.h"
#include "speakers/components/speakerfamilybinding.h"
#include "speakers/components/speakermeters.h"

using namespace Korvalis::ZEL;

namespace {

SpeakerComponent* gSpeakers[2] = {};

template <class T>
SpeakerComponent* makeSpeaker() {
  auto speaker = makeObject<T>();
  (void)speaker->initialize(nullptr);
  for (int32_t which = 0; which < SpeakerMeters::kModelCount; ++which) (void)speaker->getMeterModel(which, true);
  return speaker.detach();  // kept for the process
}

std::string packetBytes(uint32_t code, uint32_t kind, uint16_t values, std::initializer_list<MeterGroup> groups) {
  MeterPacket p;
  std::memset(&p, 0, sizeof p);
  p.header.code = code;
  p.header.size = sizeof p;
  p.meterKind = kind;
  p.valueCount = values;
  for (uint16_t i = 0; i < sizeof p.values; ++i) p.values[i] = static_cast<uint8_t>(i * 37);
  for (const MeterGroup& g : groups) p.groups[p.groupCount++] = g;
  return std::string(reinterpret_cast<const char*>(&p), sizeof p);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startSpeakerLibraries();
  gSpeakers[0] = makeSpeaker<QVSpeakerComponent>();
  gSpeakers[1] = makeSpeaker<DovrinSpeakerComponent>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MeterPacket packet;
  std::memset(&packet, 0, sizeof packet);
  std::memcpy(&packet, data, size < sizeof packet ? size : sizeof packet);
  for (SpeakerComponent* speaker : gSpeakers) {
    const int64_t taken = speaker->getMeters().getAcceptedPackets();
    const int64_t refused = speaker->getMeters().getRefusedPackets();
    speaker->applyMeterPacket(packet);
    FUZZ_CHECK((speaker->getMeters().getAcceptedPackets() - taken) +
                   (speaker->getMeters().getRefusedPackets() - refused) <=
               1);
  }
  while (SignalHandler::instance().pump() > 0) {
  }
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  const uint32_t level = SpeakerFamilyBinding::kLevel;
  return {
      {"bm-levels", packetBytes(kPacketBM, level, 12, {{0, 0, 1}, {4, 1, 8}, {9, 9, 2}})},
      {"sm-levels", packetBytes(kPacketSM, level, 512, {{0, 0, 1}, {4, 1, 8}, {9, 500, 12}})},
      {"bm-reductions", packetBytes(kPacketBM, SpeakerFamilyBinding::kPeakReduction, 8, {{0, 0, 4}, {4, 4, 4}})},
      {"bm-beyond", packetBytes(kPacketBM, SpeakerFamilyBinding::kReduction, 3, {{0, 2, 60000}})},
  };
}
