// links: dsp resources
// dict: server.dict
//
// The device client as a speaker's byte stream reaches it: frames and
// records checked by the network library, then the client root of a
// speaker tree built from the shipped component model reads them: value,
// colour, text, list and range records, meter records, messages
// ("SubscriptionReply", "Synchronize" of the whole tree or a part,
// "MethodResponse", "SubscriptionLost", messages routed by "url") and file
// replies.
//
// Input: one byte (the size of the pieces the stream arrives in, 0 for all
// at once), then the stream.
//
// Checked: only the sanitizers and the time and memory bounds.

#include <cstring>
#include <string>

#include "core/object/objectreference.h"
#include "dsp/dsplibrary.h"
#include "fuzz/support/applicationlibraries.h"
#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"
#include "platform/system/kernel/signalhandler.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/ieventhandler.h"
#include "platform/zelnet/wirefeed.h"
#include "remote/builder/componentbuilder.h"
#include "remote/client/clientrootcomponent.h"
#include "remote/components/remotecomponent.h"
#include "remote/protocol/messageattributes.h"
#include "remote/protocol/messagepacket.h"
#include "remote/protocol/meterpacketreader.h"
#include "remote/remotelibrary.h"

using namespace Korvalis::ZEL;

namespace {

// The link handler: meter records through the client's meter reader, then
// every record to the client root, as its own link handler hands them on.
class Link : public IEventHandler {
 public:
  ClientRootComponent* root = nullptr;

  int32_t handlePacket(void* context, const PacketHeader* packet) override {
    if ((packet->code == kPacketBM || packet->code == kPacketSM) && packet->size == sizeof(MeterPacket)) {
      float levels[1024];
      int32_t count = 0;
      if (MeterPacketReader::getNormalizedValues(levels, 1024, *reinterpret_cast<const MeterPacket*>(packet), count))
        FUZZ_CHECK(count >= 0 && count <= 1024);
    }
    return root->receive(context, packet);
  }
};

std::string frame(const void* payload, size_t length) {
  std::string out(5 + length, '\0');
  const uint32_t frameLength = uint32_t(1 + length);
  std::memcpy(out.data(), &frameLength, 4);
  out[4] = 3;
  std::memcpy(out.data() + 5, payload, length);
  return out;
}

template <typename Record>
std::string recordFrame(Record record) {
  record.header.size = sizeof record;
  record.header.sender = WireFeed::kServerId;
  record.header.receiver = WireFeed::kLinkId;
  return frame(&record, sizeof record);
}

std::string messageFrame(const MessageAttributes& message, uint32_t code) {
  ::MessagePacket packet;
  if (!packet.encode(message, code)) return std::string();
  MessagePacketWire wire{};
  wire.header = {code, kMessageRecordSize, WireFeed::kServerId, WireFeed::kLinkId};
  wire.length = uint32_t(packet.getBody().size());
  std::string payload(reinterpret_cast<const char*>(&wire), sizeof wire);
  payload.append(packet.getBody().begin(), packet.getBody().end());
  return frame(payload.data(), payload.size());
}

// The speaker tree every input starts from, built once on a manager of its
// own that is never started (what the roots send goes nowhere); each input
// gets a copy.
ClientRootComponent* prototype = nullptr;

ObjectReference<ClientRootComponent> speaker() {
  auto root = ObjectReference<ClientRootComponent>::adopt(new ClientRootComponent(*prototype));
  (void)root->subscribe(WireFeed::kServerId);  // keeps the server id though the link cannot open
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startApplicationLibraries();
  DspLibrary::registerLibrary();
  if (!RemoteLibrary::loadComponentModel()) std::abort();
  static NetworkManager* network = new NetworkManager;  // lives as long as the process
  INetworkManager* links = network;
  IFileTransferManager* files = &network->getFileTransferManager();
  prototype = new ClientRootComponent(String(), links, files);
  (void)ComponentBuilder::buildFromTemplate(prototype, "DovrinSpeaker", &RemoteComponent::kClassInfo);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const size_t piece = input.byte();
  {
    Link link;
    WireFeed feed(WireFeed::Side::kClient, link);
    auto root = speaker();
    link.root = root.get();
    while (!input.empty()) {
      const std::string_view bytes = piece ? input.take(piece) : input.rest();
      if (!feed.feedStream(bytes.data(), bytes.size())) break;
    }
    root->terminate();
  }
  while (SignalHandler::instance().pump() > 0) {
  }
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  (void)LLVMFuzzerInitialize(nullptr, nullptr);
  // A device's session as it sends it: the subscription reply, a
  // synchronisation of values, value, text and range records, meters.
  auto reply = makeObject<MessageAttributes>("SubscriptionReply");
  auto synchronize = makeObject<MessageAttributes>("Synchronize");
  auto values = makeObject<Attributes>();
  values->setAttribute("mute", Variant(1.0), 0);
  values->setText("nickname", "Stage left");
  Variant valuesValue;
  valuesValue.setObject(objectInterfaceOf(values.get()));
  synchronize->setAttribute("values", valuesValue, 0);
  ParamValuePacket value{};
  value.header.code = kPacketVP;
  writeText(value.path, "line/ch1/volume");
  value.value = 0.25f;
  ParamStringPacket text{};
  text.header.code = kPacketSP;
  writeText(text.path, "nickname");
  writeText(text.text, "Delay tower");
  ParamRangePacket range{};
  range.header.code = kPacketRP;
  writeText(range.path, "line/ch1/delay");
  range.min = 0.f;
  range.max = 250.f;
  writeText(range.curve, "linear");
  writeText(range.units, "ms");
  MeterPacket meter{};
  meter.header.code = kPacketBM;
  meter.valueCount = 2;
  meter.values[0] = 200;
  auto lost = makeObject<MessageAttributes>("SubscriptionLost");
  const std::string session = messageFrame(*reply, kPacketMJ) + messageFrame(*synchronize, kPacketMZ) +
                              recordFrame(value) + recordFrame(text) + recordFrame(range) + recordFrame(meter) +
                              messageFrame(*lost, kPacketBU);
  return {{"session", std::string(1, '\0') + session}, {"session-pieces", std::string(1, '\x0d') + session}};
}
