// The device side of the protocol, driven packet by packet through the
// served speaker with a recording network and a clock of the test's own.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/io/memorystream.h"
#include "platform/zelnet/zelnet.h"
#include "recordingnetwork.h"
#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributequeue.h"
#include "simulator/core/attributes/attributes.h"
#include "simulator/core/params/parameter.h"
#include "simulator/core/zlib/zlibcodec.h"
#include "simulator/dummycomponent.h"
#include "simulator/messageattributes.h"
#include "simulator/simulatorsetup.h"
#include "simulator/speakercomponent.h"
#include "simulator/syncsuppressor.h"

using namespace Korvalis::ZEL;
using Core::Portable::Attribute;
using Core::Portable::Attributes;
using Core::Portable::Parameter;
using Korvalis::Vemla::SpeakerComponent;

namespace {

constexpr uint32_t kServerId = 4242;

std::vector<std::string> reports;

void captureReport(void*, const char* text) { reports.push_back(text ? text : ""); }

// Time stands still until a test changes now, so the timeout tests can place events to the
// millisecond without waiting.
class TestSpeaker : public SpeakerComponent {
 public:
  int64_t now = 1000000;
  int64_t getTime() override { return now; }
};

// Each helper builds one record as a client would send it and passes it through deliver() straight
// into the packet handler. The answers are in net and the report lines in reports when the call
// returns, so a test can clear both and check what a single step added.
class ServerTest : public ::testing::Test {
 protected:
  // Runs once per suite and ProbeTest inherits it, so SimulatorSetup::run() is called for both
  // suites and has to succeed each time.
  static void SetUpTestSuite() { ASSERT_TRUE(SimulatorSetup::run()); }

  void SetUp() override {
    speaker.setNetwork(net);
    speaker.setServerId(kServerId);
    reports.clear();
    ZELSetReportFunction(captureReport);
  }
  void TearDown() override { ZELSetReportFunction(nullptr); }

  // Hands a record to the served tree (the speaker unless a test serves another).
  int32_t deliver(const PacketHeader& packet) { return served->handlePacket(nullptr, &packet); }

  // The encoding is also the record code. ASSERT_TRUE returns from this helper alone: if encoding
  // fails, the test is marked failed but goes on, with nothing delivered.
  void sendMessage(uint32_t client, MessageAttributes& message, uint32_t encoding = kPacketMJ) {
    OutgoingMessage out;
    ASSERT_TRUE(encodeMessageBody(out, message, encoding));
    out.packet.header = {encoding, kMessageRecordSize, client, kServerId};
    deliver(out.packet.header);
  }
  // Bypasses the encoder, so a broken body can reach the server. The packet points into body,
  // which belongs to this call and lives until deliver() returns.
  void sendRaw(uint32_t client, uint32_t code, std::vector<unsigned char> body) {
    MessagePacket packet{
        {code, kMessageRecordSize, client, kServerId}, body.data(), static_cast<uint32_t>(body.size())};
    deliver(packet.header);
  }
  void subscribe(uint32_t client) {
    MessageAttributes message;
    message.setId("Subscribe");
    EXPECT_TRUE(message.getOrAdd("clientName")->setString("Test Client"));
    message.getOrAdd("clientEncoding")->setInt64(kPacketMZ);
    sendMessage(client, message);
  }
  void sendId(uint32_t client, const char* id) {
    MessageAttributes message;
    message.setId(id);
    sendMessage(client, message);
  }
  // The value is normalised, with 0 to 1 covering the parameter's range, and not in the
  // parameter's own unit. The braces zero the fields not set here, flags among them.
  void sendValue(uint32_t client, const char* path, float value, uint32_t code = kPacketVP) {
    ParamValuePacket packet{};
    packet.header = {code, sizeof(packet), client, kServerId};
    writeText(packet.path, path);
    packet.value = value;
    deliver(packet.header);
  }
  void sendStep(uint32_t client, const char* path, int16_t steps) {
    ParamStepPacket packet{};
    packet.header = {kPacketIP, sizeof(packet), client, kServerId};
    writeText(packet.path, path);
    packet.steps = steps;
    deliver(packet.header);
  }
  void sendText(uint32_t client, const char* path, const char* text) {
    ParamStringPacket packet{};
    packet.header = {kPacketSP, sizeof(packet), client, kServerId};
    writeText(packet.path, path);
    writeText(packet.text, text);
    deliver(packet.header);
  }
  void keepAlive(uint32_t client) {
    KeepAlivePacket packet{{kPacketAK, sizeof(KeepAlivePacket), client, kServerId}};
    deliver(packet.header);
  }
  // Looks in the speaker even when served points elsewhere; tests on another tree ask that tree's
  // own lookupParameter().
  Parameter* param(const char* path) { return speaker.lookupParameter(path); }

  // The value records sent to a client for a path.
  std::vector<const RecordingNetwork::Sent*> valuesTo(uint32_t client, const char* path, uint32_t code = kPacketVP) {
    std::vector<const RecordingNetwork::Sent*> found;
    // 'SP' records are also read through ParamValuePacket here, which relies on both record types
    // keeping path in the same place. The code is compared first, so records of another kind are
    // passed over before their path is read.
    for (const RecordingNetwork::Sent* s : net.to(client))
      if (s->header().code == code && readText(s->as<ParamValuePacket>().path) == path) found.push_back(s);
    return found;
  }

  // Declared before speaker and so destroyed after it, because the speaker keeps using the network
  // it was given in SetUp.
  RecordingNetwork net;
  TestSpeaker speaker;
  IEventHandler* served = &speaker;
};

const Attributes* object(const Attributes& in, const char* name) {
  const Attribute* a = in.lookup(name);
  return a ? a->getAttributes() : nullptr;
}

}  // namespace

TEST_F(ServerTest, SubscribeSendsSynchronizeThenReply) {
  subscribe(7);
  ASSERT_EQ(speaker.clientCount(), 1);
  EXPECT_EQ(reports, std::vector<std::string>{"Client 7 attached to server 4242"});
  EXPECT_STREQ(speaker.findClient(7)->clientName, "Test Client");
  EXPECT_EQ(speaker.findClient(7)->requestedEncoding, kPacketMZ);

  // Two answers in a fixed order: the state first, in the encoding the client asked for, then the
  // reply as kPacketMJ.
  const auto sent = net.to(7);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]->header().code, kPacketMZ);
  EXPECT_EQ(sent[0]->header().sender, kServerId);
  EXPECT_EQ(sent[1]->header().code, kPacketMJ);
  EXPECT_EQ(net.messageIds(7), (std::vector<std::string>{"Synchronize", "SubscriptionReply"}));

  // A second "Subscribe" keeps the record, reports nothing, and sends both again.
  reports.clear();
  net.clear();
  MessageAttributes again;
  again.setId("Subscribe");
  // This time the name is too long and no clientEncoding is given. The client's record is
  // overwritten, not merged: 63 of the 100 characters are kept, and the requested encoding goes
  // from kPacketMZ back to 0.
  EXPECT_TRUE(again.getOrAdd("clientName")->setString(std::string(100, 'x').c_str()));
  sendMessage(7, again);
  EXPECT_EQ(speaker.clientCount(), 1);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(std::strlen(speaker.findClient(7)->clientName), 63u);
  EXPECT_EQ(speaker.findClient(7)->requestedEncoding, 0u);
  EXPECT_EQ(net.messageIds(7), (std::vector<std::string>{"Synchronize", "SubscriptionReply"}));

  // Sender 0 is nobody.
  subscribe(0);
  EXPECT_EQ(speaker.clientCount(), 1);
}

TEST_F(ServerTest, ReportsPrintIdsUnsigned) {
  // Both ids lie above 2147483647, so a signed 32-bit print would turn 4000000000 into -294967296.
  // The record is built by hand because sendMessage() puts kServerId in as receiver.
  speaker.setServerId(3000000000u);
  MessageAttributes message;
  message.setId("Subscribe");
  OutgoingMessage out;
  ASSERT_TRUE(encodeMessageBody(out, message, kPacketMJ));
  out.packet.header = {kPacketMJ, kMessageRecordSize, 4000000000u, 3000000000u};
  deliver(out.packet.header);
  EXPECT_EQ(reports, std::vector<std::string>{"Client 4000000000 attached to server 3000000000"});
}

TEST_F(ServerTest, ClientListIsBounded) {
  for (uint32_t client = 1; client <= ServerImplementation::kMaxClients; client++) subscribe(client);
  EXPECT_EQ(speaker.clientCount(), ServerImplementation::kMaxClients);
  net.clear();
  reports.clear();
  // The list is full and 100000 is a new id, so no record goes back to it and the refusal shows in
  // the report. Client 5 below already has its place and needs no free one.
  subscribe(100000);
  EXPECT_EQ(speaker.clientCount(), ServerImplementation::kMaxClients);
  EXPECT_TRUE(net.sent.empty());
  EXPECT_EQ(reports, std::vector<std::string>{"Client 100000 refused by server 4242: too many clients"});
  // A known client may still subscribe again.
  subscribe(5);
  EXPECT_EQ(net.messageIds(5), (std::vector<std::string>{"Synchronize", "SubscriptionReply"}));
}

TEST_F(ServerTest, SynchronizeDescribesTheWholeTree) {
  subscribe(7);
  MessageAttributes sync;
  ASSERT_TRUE(net.to(7)[0]->decode(sync));
  EXPECT_STREQ(sync.getId(), "Synchronize");

  const Attributes* values = object(sync, "values");
  ASSERT_TRUE(values);
  // The counts in this test follow the speaker's parameters, so adding or removing a public one
  // means changing them here.
  EXPECT_EQ(values->count(), 33);  // the public root parameters
  EXPECT_FALSE(values->lookup("wifion"));
  EXPECT_DOUBLE_EQ(values->lookup("grill_led_on")->getDouble(), 1.0);
  ASSERT_TRUE(values->lookup("nickname"));
  EXPECT_EQ(values->lookup("nickname")->getKind(), Core::Portable::AttributeValue::kString);

  // Every public list describes its strings, each shared list once ("contour"
  // first); every public number its range; a toggle neither.
  const Attributes* strings = object(sync, "strings");
  ASSERT_TRUE(strings);
  const char* listNames[] = {"contour", "networklist", "digitalin", "optioncard"};
  ASSERT_EQ(strings->count(), 4);
  for (int i = 0; i < 4; i++) EXPECT_EQ(strings->lookup(listNames[i])->getInt64(), i) << listNames[i];
  const Attributes* ranges = object(sync, "ranges");
  ASSERT_TRUE(ranges);
  EXPECT_TRUE(ranges->lookup("temperature_c"));
  EXPECT_FALSE(ranges->lookup("grill_led_on"));
  EXPECT_FALSE(ranges->lookup("contour"));  // its range is its entries'
  EXPECT_FALSE(sync.lookup("states"));

  // The numbers read from "strings" above are positions in this queue: "contour" gave 0, so
  // lists->at(0) must hold its three entries.
  const Attributes* shared = object(sync, "shared");
  ASSERT_TRUE(shared);
  const Core::Portable::AttributeQueue* lists = shared->lookup("strings")->getQueue();
  ASSERT_TRUE(lists);
  ASSERT_EQ(lists->count(), 5);  // the four above and the EQ types of "eq"
  const Core::Portable::AttributeQueue* contour = lists->at(0)->getQueue();
  ASSERT_TRUE(contour);
  ASSERT_EQ(contour->count(), 3);
  EXPECT_STREQ(contour->at(0)->getString(), "Normal");
  EXPECT_STREQ(contour->at(1)->getString(), "LBR Source");
  EXPECT_STREQ(contour->at(2)->getString(), "Floor Monitor");

  // "line" has only its children; "ch1" its 11 public parameters and four children.
  const Attributes* line = object(*object(sync, "children"), "line");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->count(), 1);
  const Attributes* ch1 = object(*object(*line, "children"), "ch1");
  ASSERT_TRUE(ch1);
  EXPECT_EQ(object(*ch1, "values")->count(), 11);
  const Attributes* children = object(*ch1, "children");
  ASSERT_TRUE(children);
  ASSERT_EQ(children->count(), 4);
  const char* order[] = {"limit", "eq", "notch", "geq"};
  for (int i = 0; i < 4; i++) EXPECT_STREQ(children->at(i)->getName(), order[i]);
  EXPECT_EQ(object(*object(*children, "eq"), "values")->count(), 49);
  // The eight band types share one list of 4 entries, sent once.
  const Attributes* eqStrings = object(*object(*children, "eq"), "strings");
  ASSERT_TRUE(eqStrings);
  EXPECT_EQ(eqStrings->count(), 8);
  // The root's lists took 0 to 3, so the list of the band types is number 4; the first and the
  // last band must both point at it.
  EXPECT_EQ(eqStrings->lookup("eqtype1")->getInt64(), 4);
  EXPECT_EQ(eqStrings->lookup("eqtype8")->getInt64(), 4);
  EXPECT_EQ(lists->at(4)->getQueue()->count(), 4);
  EXPECT_STREQ(lists->at(4)->getQueue()->at(0)->getString(), "Hi Pass");
  const Attributes* q1 = object(*object(*object(*children, "eq"), "ranges"), "eqq1");
  ASSERT_TRUE(q1);
  EXPECT_FLOAT_EQ(static_cast<float>(q1->lookup("max")->getDouble()), 1.25f);
  EXPECT_STREQ(q1->lookup("curve")->getString(), "skew");
  // A normalised value: eqfreq1 is 60 Hz on a log curve from 20 to 20000.
  const double freq = object(*object(*children, "eq"), "values")->lookup("eqfreq1")->getDouble();
  // On a log curve 60 Hz lies at log(60/20) / log(20000/20), about 0.159. A linear curve would
  // give 40/19980, about 0.002, so these bounds tell the two apart.
  EXPECT_GT(freq, 0.1);
  EXPECT_LT(freq, 0.2);
}

TEST_F(ServerTest, ValuePacketChangesParameterAndEchoesToEverySubscriber) {
  subscribe(7);
  subscribe(8);
  net.clear();
  // The parameter turns the normalised 0.5 into 250 of its own unit. The echo carries 0.5 again,
  // not 250.
  sendValue(7, "line/ch1/delay", 0.5f);
  EXPECT_FLOAT_EQ(param("line/ch1/delay")->getValue(), 250.f);
  for (uint32_t client : {7u, 8u}) {
    const auto echoes = valuesTo(client, "line/ch1/delay");
    ASSERT_EQ(echoes.size(), 1u) << client;
    EXPECT_EQ(echoes[0]->header().sender, kServerId);
    EXPECT_FLOAT_EQ(echoes[0]->as<ParamValuePacket>().value, 0.5f);
    EXPECT_EQ(echoes[0]->as<ParamValuePacket>().flags, 0);
  }
  // The client that made the change hears of it last: the other does not
  // wait for that send.
  ASSERT_EQ(net.sent.size(), 2u);
  EXPECT_EQ(net.sent[0].header().receiver, 8u);
  EXPECT_EQ(net.sent[1].header().receiver, 7u);

  // A string goes out as 'SP'.
  net.clear();
  sendText(8, "nickname", "Stage left");
  char text[256];
  param("nickname")->getString(text, sizeof(text));
  EXPECT_STREQ(text, "Stage left");
  ASSERT_EQ(valuesTo(7, "nickname", kPacketSP).size(), 1u);
  EXPECT_EQ(readText(valuesTo(7, "nickname", kPacketSP)[0]->as<ParamStringPacket>().text), "Stage left");

  // The same value again changes nothing and sends nothing.
  net.clear();
  sendValue(7, "line/ch1/delay", 0.5f);
  EXPECT_TRUE(net.sent.empty());
}

TEST_F(ServerTest, IgnoredParameterPackets) {
  subscribe(7);
  const struct {
    uint32_t client;
    const char* path;
  } cases[] = {
      {7, "wifion"},  // private
      {7, "line/ch1/contourvolume"},
      {7, "nosuchparam"},
      {7, "eqgain3"},  // no such root parameter
      {9, "clip"},     // not subscribed
  };
  // "eqgain3" does exist below line/ch1/eq, so its case shows that a name is looked up where the
  // path says and not searched for down the tree.
  for (const auto& c : cases) {
    net.clear();
    // Null when no parameter has that path; then the lack of an echo is all there is to check.
    // Otherwise the value has to stay as it was too.
    Parameter* p = param(c.path);
    const float before = p ? p->getValue() : 0.f;
    sendValue(c.client, c.path, 1.f);
    EXPECT_TRUE(net.sent.empty()) << c.path;
    if (p) {
      EXPECT_EQ(p->getValue(), before) << c.path;
    }
  }

  // A disabled parameter is not taken either.
  param("clip")->setEnabled(false);
  net.clear();
  sendValue(7, "clip", 1.f);
  EXPECT_EQ(param("clip")->getValue(), 0.f);
}

TEST_F(ServerTest, StepPacketMovesFloatsInNormalisedSteps) {
  subscribe(7);
  Parameter* gain = param("line/ch1/eq/eqgain3");
  const float start = gain->getNormalized();
  // One step is 0.002 of the normalised range. Three down take off 0.006 and two up give back
  // 0.004, which leaves the gain 0.002 below its start.
  sendStep(7, "line/ch1/eq/eqgain3", -3);
  EXPECT_NEAR(gain->getNormalized(), start - 3 * 0.002f, 1e-5);
  sendStep(7, "line/ch1/eq/eqgain3", 2);
  EXPECT_NEAR(gain->getNormalized(), start - 0.002f, 1e-5);
  // An integer steps by its step.
  sendStep(7, "temperature_c", 4);
  EXPECT_EQ(param("temperature_c")->getValue(), 21.f);
}

TEST_F(ServerTest, FileRequestAnswersSubscribedOrNot) {
  subscribe(7);
  for (uint32_t client : {7u, 9u}) {
    net.clear();
    FileRequestPacket request{};
    request.header = {kPacketRF, sizeof(request), client, kServerId};
    request.tag = 0xABCD1234;
    request.operation = kFileStore;
    writeText(request.path, "firmware.bin");
    deliver(request.header);
    ASSERT_EQ(net.sent.size(), 1u);
    const FileReplyPacket& reply = net.sent[0].as<FileReplyPacket>();
    EXPECT_EQ(reply.header.code, kPacketDF);
    EXPECT_EQ(reply.header.size, 4128u);
    EXPECT_EQ(reply.header.sender, kServerId);
    EXPECT_EQ(reply.header.receiver, client);
    EXPECT_EQ(reply.tag, 0xABCD1234u);
    EXPECT_EQ(reply.offset, 0u);
    EXPECT_EQ(reply.total, 0u);
    // Both clients get a full-size reply without data and with their own tag. Apart from the
    // receiver, status is the one checked field that differs: 3 with a subscription, 4 without.
    EXPECT_EQ(reply.status, client == 7 ? 3 : 4);
    EXPECT_EQ(reply.length, 0);
  }
}

TEST_F(ServerTest, OtherCodesGoToTheLibrary) {
  subscribe(7);
  // RecordingNetwork returns 55 from filePacket() and 77 from unhandledPacket(), so the result of
  // deliver() tells which way a record went. 'LP' is a code the server itself sends, yet coming
  // from a client it ends up as unhandled, like the unknown 'ZZ'.
  PacketHeader ak{kPacketAF, 32, 7, kServerId};
  EXPECT_EQ(deliver(ak), 55);
  EXPECT_EQ(net.filePackets, 1);
  PacketHeader lp{kPacketLP, 16, 7, kServerId};
  EXPECT_EQ(deliver(lp), 77);
  PacketHeader unknown{makePacketCode('Z', 'Z'), 16, 7, kServerId};
  EXPECT_EQ(deliver(unknown), 77);
  EXPECT_EQ(net.unhandled, 2);
}

TEST_F(ServerTest, ClientsTimeOutAfterSixSecondsOfSilence) {
  subscribe(7);
  subscribe(8);
  const int64_t t0 = speaker.now;
  speaker.checkTimeouts();
  // Checks 1500 ms apart keep the server from seeing a stall of its own. Each keep-alive lands 1
  // ms before a check, the last at t0 + 4499, which leaves client 7 with 6000 - 4499 = 1501 ms of
  // silence at the end.
  for (int64_t t : {1500, 3000, 4500}) {
    speaker.now = t0 + t - 1;
    keepAlive(7);
    speaker.now = t0 + t;
    speaker.checkTimeouts();
  }
  speaker.now = t0 + 5999;  // 1499 ms after the last check: does nothing
  speaker.checkTimeouts();
  EXPECT_EQ(speaker.clientCount(), 2);

  net.clear();
  reports.clear();
  // The limit is inclusive: 6000 ms is already too long. This check runs because exactly 1500 ms
  // have passed since the one at 4500.
  speaker.now = t0 + 6000;  // 8 silent for exactly 6000 ms, 7 for 1501 ms
  speaker.checkTimeouts();
  ASSERT_EQ(speaker.clientCount(), 1);
  EXPECT_TRUE(speaker.findClient(7));
  EXPECT_EQ(reports, std::vector<std::string>{"Client 8 removed from server 4242 - TIMED OUT!"});
  EXPECT_EQ(net.messageIds(8), std::vector<std::string>{"SubscriptionLost"});
  EXPECT_EQ(net.gone, (std::vector<std::pair<uint32_t, int>>{{8, 1}}));
}

TEST_F(ServerTest, SilenceOf5999KeepsTheClient) {
  subscribe(7);
  const int64_t t0 = speaker.now;
  // The call at 4499 comes 1499 ms after the check at 3000, so it does nothing and leaves the one
  // at 5999 free to run. With a check at 4500 instead, the call at 5999 would be skipped and that
  // length of silence not tested.
  for (int64_t t : {0, 1500, 3000, 4499, 5999}) {
    speaker.now = t0 + t;
    speaker.checkTimeouts();
  }
  EXPECT_EQ(speaker.clientCount(), 1);
  speaker.now = t0 + 7499;
  speaker.checkTimeouts();
  EXPECT_EQ(speaker.clientCount(), 0);
  // The list is empty again: the next subscription starts without a stall.
  reports.clear();
  speaker.now += 10000;
  subscribe(7);
  speaker.checkTimeouts();
  // An "Extending client time out" line here would mean that the 10000 ms without a check had been
  // taken for a stall.
  EXPECT_EQ(reports, std::vector<std::string>{"Client 7 attached to server 4242"});
}

TEST_F(ServerTest, StalledServerExtendsInsteadOfDropping) {
  subscribe(7);
  speaker.checkTimeouts();
  speaker.now += 1500;
  speaker.checkTimeouts();
  speaker.now += 4000;  // the loop was blocked; the client is 5500 ms "silent"
  // No check falls between the two additions, so the next one comes 5500 ms after the last. The
  // client is past the 6000 ms limit, but the long gap lies with the server, so the client gets
  // more time.
  speaker.now += 1500;  // and now 7000 ms
  reports.clear();
  speaker.checkTimeouts();
  EXPECT_EQ(speaker.clientCount(), 1);
  EXPECT_EQ(reports, std::vector<std::string>{"Extending client time out"});
}

TEST_F(ServerTest, UnsubscribeRemovesWithoutSubscriptionLost) {
  sendId(9, "Unsubscribe");  // never subscribed: nothing
  EXPECT_TRUE(reports.empty());
  subscribe(7);
  net.clear();
  reports.clear();
  sendId(7, "Unsubscribe");
  EXPECT_EQ(speaker.clientCount(), 0);
  EXPECT_EQ(reports, std::vector<std::string>{"Client 7 removed from server 4242"});
  EXPECT_TRUE(net.sent.empty());
  // The second number is the timedOut argument of clientGone(): 0 for a client that left by
  // itself, 1 for one that fell silent.
  EXPECT_EQ(net.gone, (std::vector<std::pair<uint32_t, int>>{{7, 0}}));
}

TEST_F(ServerTest, ClientSynchronizeAppliesValuesAndChildren) {
  MessageAttributes message;
  message.setId("Synchronize");
  // The message nests as the server's own "Synchronize" does: "children", "line", "children",
  // "ch1", then "values" with the parameter itself. The refused names stand between accepted ones,
  // so skipping one must not end the pass.
  Attributes* values = message.getOrAdd("values")->setAttributes();
  values->getOrAdd("clip")->setDouble(0.5);
  values->getOrAdd("wifion")->setInt64(1);  // private: skipped
  EXPECT_TRUE(values->getOrAdd("nickname")->setString("Sync"));
  values->getOrAdd("nosuch")->setInt64(1);
  Attributes* children = message.getOrAdd("children")->setAttributes();
  Attributes* line = children->getOrAdd("line")->setAttributes();
  Attributes* ch1 = line->getOrAdd("children")->setAttributes()->getOrAdd("ch1")->setAttributes();
  ch1->getOrAdd("values")->setAttributes()->getOrAdd("mute")->setInt64(1);

  sendMessage(7, message);  // not subscribed: ignored
  EXPECT_EQ(param("clip")->getValue(), 0.f);

  subscribe(7);
  sendMessage(7, message, kPacketMZ);
  EXPECT_EQ(param("clip")->getValue(), 1.f);
  EXPECT_EQ(param("wifion")->getValue(), 0.f);
  EXPECT_EQ(param("line/ch1/mute")->getValue(), 1.f);
  char text[256];
  param("nickname")->getString(text, sizeof(text));
  EXPECT_STREQ(text, "Sync");
}

// Values far beyond the range, from a record or a message, end at the
// range's end like any other out-of-range value: they are not lost to an
// overflow on the way.
TEST_F(ServerTest, HugeValuesClampToTheRange) {
  subscribe(7);
  // Volume runs from -84 to 10, a span of 94. 3.0e38 still fits a float, but multiplied by 94 it
  // would not, so the value has to be limited before it is scaled.
  sendValue(7, "line/ch1/volume", 3.0e38f);
  EXPECT_EQ(param("line/ch1/volume")->getValue(), 10.f);
  sendValue(7, "line/ch1/volume", -3.0e38f);
  EXPECT_EQ(param("line/ch1/volume")->getValue(), -84.f);

  MessageAttributes message;
  message.setId("Synchronize");
  // 1e300 does not fit a float at all, so it has to be limited while it is still a double.
  message.getOrAdd("values")->setAttributes()->getOrAdd("temperature_f")->setDouble(1e300);
  sendMessage(7, message);
  EXPECT_EQ(param("temperature_f")->getValue(), 212.f);
}

TEST_F(ServerTest, MessagesRouteByUrl) {
  subscribe(7);
  const struct {
    const char* url;
    bool handled;
  } cases[] = {{"", true}, {"/", true}, {"line/..", true}, {"line/ch1", false}, {"..", false}, {"nowhere", false}};
  // The root answers a "Subscribe", so a record in net means that the message arrived there.
  // "line/.." climbs back to the root, "line/ch1" reaches a component that does not answer, and
  // ".." would lead above the root.
  for (const auto& c : cases) {
    net.clear();
    MessageAttributes message;
    message.setId("Subscribe");
    EXPECT_TRUE(message.getOrAdd("url")->setString(c.url));
    sendMessage(7, message);
    EXPECT_EQ(!net.sent.empty(), c.handled) << c.url;
  }
  EXPECT_EQ(speaker.routeMessage("line/ch1/eq"), speaker.routeMessage("line/ch1/eq"));
  EXPECT_STREQ(speaker.routeMessage("line/ch1/eq")->getName(), "eq");
}

TEST_F(ServerTest, SuppressionHoldsValuesAndSynchronizesOnce) {
  subscribe(7);
  subscribe(8);
  net.clear();
  {
    // The scopes decide when each guard ends. The end of the inner one releases nothing; the end
    // of the outer one sends a single "Synchronize" to each subscriber, and the volume change does
    // not go out as a record of its own.
    SyncSuppressor outer(speaker);
    {
      SyncSuppressor inner(speaker);
      param("line/ch1/volume")->setValue(-20.f, false);
    }
    EXPECT_TRUE(net.sent.empty());  // the outer guard still holds
  }
  EXPECT_EQ(net.messageIds(7), std::vector<std::string>{"Synchronize"});
  EXPECT_EQ(net.messageIds(8), std::vector<std::string>{"Synchronize"});
  EXPECT_EQ(net.sent.size(), 2u);
}

TEST_F(ServerTest, MeterGeneratorRunsOnlyWithClients) {
  Parameter* meter = param("line/ch1/meter");
  speaker.idle();
  EXPECT_TRUE(net.sent.empty());
  EXPECT_EQ(meter->getValue(), 0.f);

  subscribe(7);
  for (int pass = 0; pass < 200; pass++) {
    net.clear();
    speaker.idle();
    ASSERT_FALSE(net.sent.empty());
    // The same pass may also send the changed "meter" value. The meter record comes after it, so
    // it is taken from the end.
    const RecordingNetwork::Sent& packet = net.sent.back();
    ASSERT_TRUE(packet.meter);
    const MeterPacket& m = packet.as<MeterPacket>();
    EXPECT_EQ(m.header.code, kPacketBM);
    EXPECT_EQ(m.header.sender, kServerId);
    EXPECT_EQ(m.header.receiver, 0u);
    EXPECT_EQ(m.valueCount, 1);
    EXPECT_LE(m.values[0], 25);
    // The byte is the normalised level times 255 with the fraction cut off: 0.05 gives 12.75 and
    // so 12. The limit of 25 keeps the level below 26/255, about 0.102.
    EXPECT_EQ(m.values[0], static_cast<int>(meter->getNormalized() * 255.f));
  }

  // Muted: level 0; after the first pass no more "meter" values go out.
  sendValue(7, "line/ch1/mute", 1.f);
  speaker.idle();
  EXPECT_EQ(meter->getValue(), 0.f);
  net.clear();
  speaker.idle();
  // The value has stayed at 0, so there is no change to echo, but the meter record still goes out.
  ASSERT_EQ(net.sent.size(), 1u);
  EXPECT_TRUE(net.sent[0].meter);
  EXPECT_EQ(net.sent[0].as<MeterPacket>().values[0], 0);
}

TEST_F(ServerTest, PersistentChangesMarkTheState) {
  EXPECT_FALSE(speaker.takeStateChanged());
  subscribe(7);
  speaker.idle();  // the meter is not persistent
  EXPECT_FALSE(speaker.takeStateChanged());
  sendValue(7, "line/ch1/eq/eqgain2", 0.75f);
  // Reading the mark also clears it, as the second call shows, so the next step starts with the
  // mark unset.
  EXPECT_TRUE(speaker.takeStateChanged());
  EXPECT_FALSE(speaker.takeStateChanged());
  sendValue(7, "clip", 1.f);  // not persistent
  EXPECT_FALSE(speaker.takeStateChanged());
}

TEST_F(ServerTest, BadMessageBodiesChangeNothing) {
  subscribe(7);
  net.clear();

  // Garbage as text, as compressed text and as binary JSON.
  sendRaw(7, kPacketMJ, {'{', '"', 'i', 'd'});
  sendRaw(7, kPacketMZ, {0x78, 0x9c, 0xff, 0xff, 0x00});
  sendRaw(7, kPacketBU, {'{', 'i', 0x7f});
  sendRaw(7, kPacketBZ, {1, 2, 3});

  // Deeply nested JSON.
  std::string deep = "{\"id\":\"Synchronize\",\"values\":";
  // The brackets are not closed. A reader that called itself once per bracket would need 100000
  // nested calls, so nesting has to be cut off long before the end.
  for (int i = 0; i < 100000; i++) deep += "[";
  sendRaw(7, kPacketMJ, std::vector<unsigned char>(deep.begin(), deep.end()));

  // A small body that inflates far beyond the cap.
  std::vector<unsigned char> zeros(20u * 1024u * 1024u, ' ');
  zeros[0] = '{';
  Core::IO::MemoryStream bomb(16384);
  // The 20971520 bytes are nearly all spaces, which JSON allows between tokens and which compress
  // to a small fraction. The size of the body therefore says little about the room its text takes
  // up.
  ASSERT_TRUE(Core::Portable::compressToStream(&bomb, zeros.data(), static_cast<int>(zeros.size())));
  const auto* bombBytes = static_cast<const unsigned char*>(bomb.getData());
  sendRaw(7, kPacketMZ, std::vector<unsigned char>(bombBytes, bombBytes + bomb.getLength()));

  // The list has not been cleared since the first bad body, so this one check covers them all.
  EXPECT_TRUE(net.sent.empty());
  EXPECT_EQ(speaker.clientCount(), 1);

  // The server still serves.
  sendValue(7, "line/ch1/polarity", 1.f);
  EXPECT_EQ(valuesTo(7, "line/ch1/polarity").size(), 1u);
}

// A body is held to kMaxDepth containers and kMaxElements values (the
// message object counted): a few kilobytes of compressed zeros must not
// become millions of values.
TEST(MessageBodyTest, NestingAndValueCountAreBounded) {
  // Tells whether the text is accepted as a message body. The stream is declared outside the if
  // because body may point into its buffer, which has to last until readPacket() has returned.
  auto read = [](const std::string& text, uint32_t code) {
    Core::IO::MemoryStream packed(16384);
    const unsigned char* body = reinterpret_cast<const unsigned char*>(text.data());
    uint32_t length = static_cast<uint32_t>(text.size());
    if (code == kPacketMZ) {
      EXPECT_TRUE(Core::Portable::compressToStream(&packed, text.data(), static_cast<int>(text.size())));
      body = static_cast<const unsigned char*>(packed.getData());
      length = static_cast<uint32_t>(packed.getLength());
    }
    MessagePacket packet{{code, kMessageRecordSize, 7, kServerId}, body, length};
    MessageAttributes message;
    return message.readPacket(packet);
  };
  // Builds an object holding one array of zeros. The two containers count as values too: array(3)
  // is {"a":[0,0,0]} and makes 5, so kMaxElements - 2 zeros reach the limit exactly.
  auto array = [](int items) {
    std::string text = "{\"a\":[";
    for (int i = 0; i < items; i++) text += i ? ",0" : "0";
    return text + "]}";
  };
  // Wraps an empty object in depth - 1 others: nested(3) is {"a":{"a":{}}}, three levels.
  auto nested = [](int depth) {
    std::string text;
    for (int i = 1; i < depth; i++) text += "{\"a\":";
    text += "{}";
    return text + std::string(static_cast<size_t>(depth - 1), '}');
  };
  EXPECT_TRUE(read(array(MessageAttributes::kMaxElements - 2), kPacketMZ));
  EXPECT_FALSE(read(array(MessageAttributes::kMaxElements - 1), kPacketMZ));
  EXPECT_TRUE(read(nested(MessageAttributes::kMaxDepth), kPacketMJ));
  EXPECT_FALSE(read(nested(MessageAttributes::kMaxDepth + 1), kPacketMJ));
}

namespace {

using Core::Portable::ParamDescriptor;

// Both components of the probe tree point at this one array, so it is expected once among the
// shared lists. The "mode" rows run from 1 to 2 and leave entry 0 out of their range.
const char* const kModes[] = {"One", "Two", "Three"};

// A small served tree with the kinds of rows the speaker does not have.
const ParamDescriptor kProbeTable[] = {
    {ParamDescriptor::kFloat, 1, "level", -10.f, 10.f, 0.f, 0.f, 0.002f, ParamDescriptor::kReadOnly, "gain", "linear",
     nullptr, "level", 0},
    {ParamDescriptor::kFloat, 2, "band", -16.f, 16.f, 0.f, 0.f, 0.002f,
     ParamDescriptor::kReadOnly | ParamDescriptor::kPersistent, nullptr, nullptr, nullptr, "band", 0},
    {ParamDescriptor::kColor, 3, "tint", 0.f, 0.f, 0.f, 0.f, 0.f, 0, nullptr, nullptr, nullptr, "tint", 0},
    {ParamDescriptor::kList, 4, "mode", 1.f, 2.f, 0.f, 1.f, 1.f, ParamDescriptor::kDescribe, nullptr, nullptr, kModes,
     "mode", 0},
    {ParamDescriptor::kFloat, 5, "trim", -6.f, 6.f, 0.f, 0.f, 0.002f, ParamDescriptor::kDescribe, "onoff", "linear",
     nullptr, "trim", 0},
};

// The same table serves the root and its child, so each name exists twice: "level" and
// "block/level" are separate parameters.
class ProbeRoot : public ServerRootComponent {
 public:
  ProbeRoot() : ServerRootComponent("") {
    // The 5 must match the number of rows in kProbeTable. A constructor can use EXPECT but not
    // ASSERT, which returns from the function.
    EXPECT_TRUE(getParameters().createAll(kProbeTable, 5));
    EXPECT_TRUE(addChild(new Korvalis::Vemla::DummyComponent("block", kProbeTable, 5)));
  }
};

class ProbeTest : public ServerTest {
 protected:
  // Pointing served at root makes the inherited send helpers reach this tree instead of the
  // speaker. Both trees share net and the server id.
  void SetUp() override {
    ServerTest::SetUp();
    root.setNetwork(net);
    root.setServerId(kServerId);
    served = &root;
  }

  ProbeRoot root;
};

}  // namespace

TEST_F(ProbeTest, ClientWritesToReadOnlyParametersAreRefused) {
  sendId(7, "Subscribe");
  sendId(8, "Subscribe");
  // One rule for value records and for a client's "Synchronize".
  const std::function<void(const char*, float)> writers[] = {
      [&](const char* name, float value) { sendValue(7, name, value); },
      [&](const char* name, float value) {
        MessageAttributes message;
        message.setId("Synchronize");
        message.getOrAdd("values")->setAttributes()->getOrAdd(name)->setDouble(value);
        sendMessage(7, message);
      },
  };
  for (const auto& write : writers) {
    // Each writer starts from the same values, as "band" is still at 16 after the first round.
    // Setting them can send records, so net is cleared afterwards.
    root.lookupParameter("level")->setValue(0.f, false);
    root.lookupParameter("band")->setValue(0.f, false);
    net.clear();
    write("level", 1.f);
    EXPECT_EQ(root.lookupParameter("level")->getValue(), 0.f);
    // Only the writer hears the true value back.
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0].header().receiver, 7u);
    EXPECT_EQ(readText(net.sent[0].as<ParamValuePacket>().path), "level");
    // 0 in a range from -10 to 10 is (0 + 10) / 20 = 0.5, so the writer gets the unchanged value
    // back and not the 1 it sent.
    EXPECT_FLOAT_EQ(net.sent[0].as<ParamValuePacket>().value, 0.5f);

    // Read-only but persistent (the graphic EQ gains): a setting the client writes.
    net.clear();
    write("band", 1.f);
    // A normalised 1 is the top of the range from -16 to 16. Both subscribers hear of it, hence
    // two records where the refusal made one.
    EXPECT_EQ(root.lookupParameter("band")->getValue(), 16.f);
    EXPECT_EQ(net.sent.size(), 2u);
  }

  // The device itself still sets it, and every subscriber hears it.
  net.clear();
  root.lookupParameter("block/level")->setValue(5.f, false);
  EXPECT_EQ(net.sent.size(), 2u);
}

TEST_F(ProbeTest, ColourAndRangeRecords) {
  sendId(7, "Subscribe");
  net.clear();
  ParamColorPacket colour{};
  colour.header = {kPacketCP, sizeof(colour), 7, kServerId};
  writeText(colour.path, "tint");
  colour.color = 0xFF102030;
  deliver(colour.header);
  ASSERT_EQ(net.sent.size(), 1u);
  EXPECT_EQ(net.sent[0].header().code, kPacketCP);
  EXPECT_EQ(net.sent[0].as<ParamColorPacket>().color, 0xFF102030u);

  // Range and entry changes go out as 'RP' and 'LP'.
  net.clear();
  // No range has changed; calling the observer method directly is enough to make the server send
  // the current description. The kind of parameter picks the record: 'RP' for the float, 'LP' for
  // the list.
  root.paramChanged(root.lookupParameter("trim"), Core::Portable::IParamObserver::kRangeChanged);
  root.paramChanged(root.lookupParameter("mode"), Core::Portable::IParamObserver::kRangeChanged);
  ASSERT_EQ(net.sent.size(), 2u);
  const ParamRangePacket& range = net.sent[0].as<ParamRangePacket>();
  EXPECT_EQ(range.header.code, kPacketRP);
  EXPECT_EQ(range.min, -6.f);
  EXPECT_EQ(range.max, 6.f);
  EXPECT_EQ(readText(range.curve), "linear");
  EXPECT_EQ(readText(range.units), "onoff");
  const ParamListPacket& list = net.sent[1].as<ParamListPacket>();
  EXPECT_EQ(list.header.code, kPacketLP);
  // The entries travel as one text, parted by line feeds, and all three are there although "mode"
  // runs from 1 to 2.
  EXPECT_EQ(readText(list.entries), "One\nTwo\nThree");

  // Disabled parameters carry flag 1.
  net.clear();
  root.lookupParameter("trim")->setEnabled(false);
  // The value itself has not changed: switching the parameter off is enough to send it again.
  ASSERT_EQ(net.sent.size(), 1u);
  EXPECT_EQ(net.sent[0].as<ParamValuePacket>().flags, kParamFlagDisabled);
}

TEST_F(ProbeTest, SynchronizeDescribesRangesStatesAndOwnStrings) {
  // Done before anyone subscribes, so the client can learn of it from the "Synchronize" alone.
  root.lookupParameter("block/trim")->setEnabled(false);
  sendId(7, "Subscribe");
  MessageAttributes sync;
  ASSERT_TRUE(net.to(7)[0]->decode(sync));
  const Attributes* block = object(*object(sync, "children"), "block");
  ASSERT_TRUE(block);
  EXPECT_EQ(object(*block, "values")->lookup("tint")->getKind(), Core::Portable::AttributeValue::kInt);
  // "mode" runs 1 to 2 of its three entries, so its range is described too.
  const Attributes* ranges = object(*block, "ranges");
  ASSERT_TRUE(ranges);
  // These are the two rows marked kDescribe, in table order; "level" and "band" are floats too but
  // lack the mark.
  ASSERT_EQ(ranges->count(), 2);
  EXPECT_STREQ(ranges->at(0)->getName(), "mode");
  const Attributes* trim = object(*ranges, "trim");
  ASSERT_TRUE(trim);
  const char* keys[] = {"min", "max", "def", "units", "curve", "mid"};
  ASSERT_EQ(trim->count(), 6);
  for (int i = 0; i < 6; i++) EXPECT_STREQ(trim->at(i)->getName(), keys[i]);
  EXPECT_EQ(object(*block, "states")->lookup("trim")->getInt64(), 1);
  // Both components share one string list.
  EXPECT_EQ(object(*block, "strings")->lookup("mode")->getInt64(), 0);
  EXPECT_EQ(object(sync, "strings")->lookup("mode")->getInt64(), 0);
  // Both numbers are 0 because they refer to the same entry of this queue, which holds the list
  // once.
  EXPECT_EQ(object(sync, "shared")->lookup("strings")->getQueue()->count(), 1);
}
