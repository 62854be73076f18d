// plindor as a real process, reached over loopback sockets by a client of
// the test's own. Every test uses a discovery port range of its own, chosen
// at random among free ports, so the tests can run side by side with each
// other and with the runs of other checkouts on this machine.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/io/memorystream.h"
#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributes.h"
#include "simulator/core/zlib/zlibcodec.h"
#include "simulator/simulatorsetup.h"
#include "testclient.h"
#include "tests/support/freeports.h"
#include "tests/support/plindorprocess.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;
using Core::Portable::Attributes;

namespace {

constexpr int kStartTimeout = 8000;  // ms until the client sees the device
constexpr int kExitTimeout = 10000;  // ms for the goodbye and the save
// The program's own waits, shortened for the tests: what they prove does not
// depend on their length.
constexpr int kExitDelay = 100;       // ms between unregistering and exit (3000)
constexpr int kClientTimeout = 2000;  // ms of silence before a client is dropped (6000)
constexpr int kSaveTime = 300;        // ms between background saves (5000)

// The first of 10 ports that were free when chosen, a new range on every
// call: four discovery ports and the four announcement ports after them.
uint16_t freePortRange() { return ::freePortRange(31000, 900, 10); }

class PlindorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(SimulatorSetup::run()); }

  // A process with its own data folder below the test's temporary folder.
  std::unique_ptr<PlindorProcess> makeProcess(const std::string& name, uint16_t portBase) {
    auto process = std::make_unique<PlindorProcess>(temp.path() + "/" + name);
    process->setEnvironment("ZELNET_PORT_BASE", std::to_string(portBase));
    process->setEnvironment("ZELNET_PORT_COUNT", "4");
    process->setEnvironment("ZELNET_CLIENT_PORT_COUNT", "4");
    process->setEnvironment("PLINDOR_EXIT_DELAY_MS", std::to_string(kExitDelay));
    return process;
  }

  static void stop(PlindorProcess& process, int signal = SIGINT) {
    ASSERT_TRUE(process.signal(signal));
    int code = -1;
    ASSERT_TRUE(process.wait(kExitTimeout, code)) << process.output();
    EXPECT_EQ(code, 0) << process.output();
  }

  // Subscribes and waits for the reply; answers the index of "Synchronize".
  static int subscribe(TestClient& client, const std::string& model) {
    const uint32_t id = client.discover(model, kStartTimeout);
    EXPECT_NE(id, 0u);
    if (!id) return -1;
    EXPECT_TRUE(client.subscribe(id));
    EXPECT_TRUE(client.pumpUntil([&] { return client.findMessage("SubscriptionReply") >= 0; }, 5000));
    return client.findMessage("Synchronize");
  }

  static void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
  }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TestHome temp{"plindor-test"};
};

const Attributes* object(const Attributes& in, const char* name) {
  const Core::Portable::Attribute* a = in.lookup(name);
  return a ? a->getAttributes() : nullptr;
}

}  // namespace

TEST_F(PlindorTest, CommandLineChoosesTheModel) {
  const struct {
    std::vector<std::string> args;
    const char* model;
    const char* serial;
    bool checking;
    bool defaulting;
  } cases[] = {
      {{}, "QV410", "123456789", false, true},
      {{"qv470"}, "QV410", "123456789", true, true},
      {{"KR7", "QV470"}, "KR7", "444444444", true, false},
      {{"QV460S"}, "QV460S", "666666666", true, false},
  };
  std::vector<std::unique_ptr<PlindorProcess>> processes;
  std::vector<uint16_t> portBases;
  for (const auto& c : cases) {
    portBases.push_back(freePortRange());
    processes.push_back(makeProcess("case" + std::to_string(processes.size()), portBases.back()));
    ASSERT_TRUE(processes.back()->start(c.args));
  }

  for (size_t i = 0; i < processes.size(); i++) {
    const auto& c = cases[i];
    PlindorProcess& process = *processes[i];
    TestClient client(portBases[i]);
    const uint32_t id = client.discover(c.model, kStartTimeout);
    ASSERT_NE(id, 0u) << c.model << "\n" << process.output();
    EXPECT_EQ(client.servers[id].identifier, c.serial);
    EXPECT_EQ(client.servers[id].deviceType, "SPK");

    // The console lines, word for word: the first report comes before the
    // report function is installed, the others through it.
    const std::string out = process.output();
    const size_t launched = out.find("Plindor launced ()...\n");
    const size_t checking = out.find("\n[zelnet] Checking arguments...\n");
    const size_t defaulting = out.find("\n[zelnet] No speaker specified in args list, defaulting to QV410\n");
    EXPECT_EQ(launched, 0u) << out;
    EXPECT_EQ(checking != std::string::npos, c.checking) << out;
    EXPECT_EQ(defaulting != std::string::npos, c.defaulting) << out;
    if (c.checking && c.defaulting) {
      EXPECT_LT(checking, defaulting);
    }
    EXPECT_LT(launched, std::min(checking, defaulting));
  }

  for (auto& process : processes) ASSERT_TRUE(process->signal(SIGINT));
  for (auto& process : processes) {
    int code = -1;
    ASSERT_TRUE(process->wait(kExitTimeout, code)) << process->output();
    EXPECT_EQ(code, 0);
    const std::string out = process->output();
    const size_t quit = out.find("Quit requested\n");
    ASSERT_NE(quit, std::string::npos) << out;
    EXPECT_NE(out.find("Will exit in 3 seconds...", quit), std::string::npos) << out;
  }
}

TEST_F(PlindorTest, ServesAClientOverLoopback) {
  const uint16_t portBase = freePortRange();
  auto process = makeProcess("serve", portBase);
  process->setEnvironment("PLINDOR_CLIENT_TIMEOUT_MS", std::to_string(kClientTimeout));
  ASSERT_TRUE(process->start({"QV410"}));
  TestClient client(portBase);
  const int sync = subscribe(client, "QV410");
  ASSERT_GE(sync, 0) << process->output();
  EXPECT_LT(sync, client.findMessage("SubscriptionReply"));
  EXPECT_EQ(client.received[static_cast<size_t>(sync)].header().code, kPacketMZ);
  EXPECT_EQ(client.received[static_cast<size_t>(client.findMessage("SubscriptionReply"))].header().code, kPacketMJ);
  MessageAttributes tree;
  ASSERT_TRUE(client.received[static_cast<size_t>(sync)].decode(tree));
  EXPECT_EQ(object(tree, "values")->count(), 33);
  const Attributes* ch1 = object(*object(*object(*object(tree, "children"), "line"), "children"), "ch1");
  ASSERT_TRUE(ch1);
  EXPECT_EQ(object(*ch1, "children")->count(), 4);
  EXPECT_TRUE(process->waitForOutput("attached to server", 3000)) << process->output();

  // A value goes in and comes back.
  const size_t before = client.received.size();
  ASSERT_TRUE(client.sendValue("line/ch1/volume", 0.25f));
  ASSERT_TRUE(client.pumpUntil([&] { return client.findValue("line/ch1/volume", kPacketVP, before) >= 0; }, 3000));
  const int echo = client.findValue("line/ch1/volume", kPacketVP, before);
  EXPECT_FLOAT_EQ(client.received[static_cast<size_t>(echo)].as<ParamValuePacket>().value, 0.25f);

  // Meter packets arrive while subscribed.
  ASSERT_TRUE(client.pumpUntil([&] { return client.countCode(kPacketBM) >= 5; }, 3000));
  for (const auto& r : client.received)
    if (r.header().code == kPacketBM) {
      EXPECT_EQ(r.as<MeterPacket>().valueCount, 1);
      EXPECT_LE(r.as<MeterPacket>().values[0], 25);
    }

  // Keep-alives keep the subscription beyond the time-out...
  static_assert(TestClient::kKeepAliveInterval < kClientTimeout);
  client.pumpFor(kClientTimeout + 1500, true);
  EXPECT_EQ(client.findMessage("SubscriptionLost"), -1);
  // ...silence ends it after more than the time-out.
  const int64_t silentSince = client.lastKeepAlive;
  ASSERT_TRUE(client.pumpUntil([&] { return client.findMessage("SubscriptionLost") >= 0; }, 2 * kClientTimeout));
  const int64_t lostAt = client.received[static_cast<size_t>(client.findMessage("SubscriptionLost"))].time;
  EXPECT_GT(lostAt - silentSince, kClientTimeout);
  EXPECT_TRUE(process->waitForOutput("TIMED OUT!", 3000)) << process->output();

  stop(*process);
}

TEST_F(PlindorTest, ChangesSurviveSignalAndRestart) {
  const struct {
    int signal;
    const char* name;
    uint16_t portBase;
  } cases[] = {{SIGINT, "SIGINT", freePortRange()}, {SIGTERM, "SIGTERM", freePortRange()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto process = makeProcess(c.name, c.portBase);
    ASSERT_TRUE(process->start({"QV470"}));
    {
      TestClient client(c.portBase);
      ASSERT_GE(subscribe(client, "QV470"), 0) << process->output();
      const size_t before = client.received.size();
      ASSERT_TRUE(client.sendText("nickname", c.name));
      ASSERT_TRUE(client.sendValue("line/ch1/eq/eqgain2", 0.75f));
      ASSERT_TRUE(
          client.pumpUntil([&] { return client.findValue("line/ch1/eq/eqgain2", kPacketVP, before) >= 0; }, 3000));
    }
    stop(*process, c.signal);
    const std::string settings = readFile(process->settingsPath());
    EXPECT_NE(settings.find(std::string("\"nickname\": \"") + c.name + "\""), std::string::npos) << settings;
    EXPECT_NE(settings.find("\"eqgain2\": 7.5"), std::string::npos) << settings;

    // A restarted plindor serves the changed values.
    ASSERT_TRUE(process->start({"QV470"}));
    {
      TestClient client(c.portBase);
      const int sync = subscribe(client, "QV470");
      ASSERT_GE(sync, 0) << process->output();
      MessageAttributes tree;
      ASSERT_TRUE(client.received[static_cast<size_t>(sync)].decode(tree));
      EXPECT_STREQ(object(tree, "values")->getString("nickname"), c.name);
      const Attributes* eq = object(
          *object(*object(*object(*object(*object(tree, "children"), "line"), "children"), "ch1"), "children"), "eq");
      ASSERT_TRUE(eq);
      EXPECT_NEAR(object(*eq, "values")->lookup("eqgain2")->getDouble(), 0.75, 1e-6);
    }
    EXPECT_TRUE(process->waitForOutput("Load file \"", 3000)) << process->output();
    stop(*process);
  }
}

TEST_F(PlindorTest, UnreadableSettingsAreKeptAndStaleTemporariesSwept) {
  const struct {
    const char* name;
    std::string content;  // none: no file at all
    bool present;
  } cases[] = {
      {"missing", "", false},
      {"cut", "{\"Speaker\": {\"nickname\": \"cut short\"", true},
      {"empty", "", true},
      {"garbage", std::string("\x00\xff\x13 not settings", 16), true},
      {"number", "{\"Speaker\": 5}", true},
      {"array", "[\"Speaker\"]", true},
  };
  std::vector<std::unique_ptr<PlindorProcess>> processes;
  for (const auto& c : cases) {
    processes.push_back(makeProcess(c.name, freePortRange()));
    PlindorProcess& process = *processes.back();
    const std::string path = process.settingsPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (c.present) writeFile(path, c.content);
    // Temporary files of saves: one left by a killed process long ago, one
    // that another simulator may be writing right now.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    writeFile(folder + "/.Vemla.settings.plindor-tmp-Stale1", "left behind");
    writeFile(folder + "/.Vemla.settings.plindor-tmp-Fresh1", "being written");
    writeFile(folder + "/.Vemla.settings.backup", "a user's copy");
    const struct timespec old[2] = {{time(nullptr) - 120, 0}, {time(nullptr) - 120, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (folder + "/.Vemla.settings.plindor-tmp-Stale1").c_str(), old, 0), 0);
    ASSERT_EQ(utimensat(AT_FDCWD, (folder + "/.Vemla.settings.backup").c_str(), old, 0), 0);
    ASSERT_TRUE(process.start({}));
  }
  for (size_t i = 0; i < processes.size(); i++) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    PlindorProcess& process = *processes[i];
    const std::string path = process.settingsPath();
    const std::string folder = std::filesystem::path(path).parent_path().string();
    ASSERT_TRUE(process.waitForOutput("Load file \"", kStartTimeout)) << process.output();
    const std::string out = process.output();
    if (c.present) {
      EXPECT_NE(out.find("Load file \"" + path + "\" failed: it could not be read and is kept as \"" + path +
                         ".unreadable\"\n"),
                std::string::npos)
          << out;
      EXPECT_EQ(readFile(path + ".unreadable"), c.content);
    } else {
      EXPECT_NE(out.find("Load file \"" + path + "\" completed\n"), std::string::npos) << out;
      EXPECT_EQ(out.find("failed"), std::string::npos) << out;
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/.Vemla.settings.plindor-tmp-Stale1"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/.Vemla.settings.plindor-tmp-Fresh1"));
    EXPECT_EQ(readFile(folder + "/.Vemla.settings.backup"), "a user's copy");
    stop(process);
    // The new file holds the defaults; the kept one is untouched.
    EXPECT_NE(readFile(path).find("\"nickname\": \"\""), std::string::npos) << readFile(path);
    if (c.present) {
      EXPECT_EQ(readFile(path + ".unreadable"), c.content);
    }
  }

  // Unreadable again at the next start: a second kept copy, the first stays.
  PlindorProcess& again = *processes[1];
  writeFile(again.settingsPath(), "{\"Speaker\": ");
  ASSERT_TRUE(again.start({}));
  ASSERT_TRUE(again.waitForOutput("Load file \"", kStartTimeout)) << again.output();
  EXPECT_NE(again.output().find("kept as \"" + again.settingsPath() + ".unreadable-2\""), std::string::npos)
      << again.output();
  stop(again);
  EXPECT_EQ(readFile(again.settingsPath() + ".unreadable"), cases[1].content);
  EXPECT_EQ(readFile(again.settingsPath() + ".unreadable-2"), "{\"Speaker\": ");
}

TEST_F(PlindorTest, FailedFinalSaveIsReportedInTheExitCode) {
  auto process = makeProcess("nosave", freePortRange());
  ASSERT_TRUE(process->start({}));
  ASSERT_TRUE(process->waitForOutput("Load file \"", kStartTimeout)) << process->output();
  // Nothing can be renamed over a folder: the final save fails.
  ASSERT_TRUE(std::filesystem::create_directories(process->settingsPath()));
  ASSERT_TRUE(process->signal(SIGINT));
  int code = 0;
  ASSERT_TRUE(process->wait(kExitTimeout, code)) << process->output();
  EXPECT_EQ(code, 1);
  EXPECT_NE(process->output().find("Save file \"" + process->settingsPath() + "\" failed\n"), std::string::npos)
      << process->output();
}

namespace {

// Subscribes again and answers the nickname of the "Synchronize" that comes
// back, after checking that its text holds no raw control byte (strict JSON
// readers refuse them).
std::string synchronizedNickname(TestClient& client) {
  const size_t before = client.received.size();
  EXPECT_TRUE(client.subscribe(client.serverId));
  EXPECT_TRUE(client.pumpUntil([&] { return client.findMessage("SubscriptionReply", before) >= 0; }, 5000));
  const int sync = client.findMessage("Synchronize", before);
  if (sync < 0) return "(no Synchronize)";
  const TestClient::Received& record = client.received[static_cast<size_t>(sync)];
  Core::IO::MemoryStream text(16384);
  if (record.header().code == kPacketMZ) {
    EXPECT_TRUE(
        Core::Portable::decompressToStream(&text, record.body.data(), static_cast<int>(record.body.size()), 15));
  } else {
    EXPECT_EQ(text.write(record.body.data(), static_cast<int>(record.body.size())),
              static_cast<int>(record.body.size()));
  }
  const auto* bytes = static_cast<const unsigned char*>(text.getData());
  EXPECT_EQ(std::count_if(bytes, bytes + text.getLength(), [](unsigned char c) { return c < 0x20; }), 0);
  MessageAttributes tree;
  EXPECT_TRUE(record.decode(tree));
  const Attributes* values = object(tree, "values");
  const char* nickname = values ? values->getString("nickname") : nullptr;
  return nickname ? nickname : "(no nickname)";
}

}  // namespace

// A name set from the application: a control character, an accented letter
// and an emoji, written with escapes as the application's JSON writer may
// write them, in both text encodings of messages.
TEST_F(PlindorTest, NicknameWithControlAccentAndEmojiTravelsLosslessly) {
  const uint16_t portBase = freePortRange();
  auto process = makeProcess("unicode", portBase);
  ASSERT_TRUE(process->start({}));
  const struct {
    uint32_t code;
    const char* escaped;
    std::string text;
  } names[] = {
      {kPacketMJ, "Tab\\u0001caf\\u00e9 \\ud83d\\ude0a",
       "Tab\x01"
       "caf\xc3\xa9 \xf0\x9f\x98\x8a"},
      {kPacketMZ, "\\u0002\\u00C9t\\u00e9 \\uD83D\\uDE00\\n", "\x02\xc3\x89t\xc3\xa9 \xf0\x9f\x98\x80\n"},
  };
  {
    TestClient client(portBase);
    ASSERT_GE(subscribe(client, "QV410"), 0) << process->output();
    for (const auto& name : names) {
      const std::string body =
          std::string("{\"id\":\"Synchronize\",\"values\":{\"nickname\":\"") + name.escaped + "\"}}";
      std::vector<unsigned char> bytes(body.begin(), body.end());
      if (name.code == kPacketMZ) {
        Core::IO::MemoryStream packed(16384);
        ASSERT_TRUE(Core::Portable::compressToStream(&packed, body.data(), static_cast<int>(body.size())));
        const auto* data = static_cast<const unsigned char*>(packed.getData());
        bytes.assign(data, data + packed.getLength());
      }
      const size_t before = client.received.size();
      ASSERT_TRUE(client.sendRawMessage(name.code, bytes));
      ASSERT_TRUE(client.pumpUntil([&] { return client.findValue("nickname", kPacketSP, before) >= 0; }, 3000))
          << process->output();
      const int echo = client.findValue("nickname", kPacketSP, before);
      EXPECT_EQ(readText(client.received[static_cast<size_t>(echo)].as<ParamStringPacket>().text), name.text);
      EXPECT_EQ(synchronizedNickname(client), name.text);
    }
  }
  stop(*process);
  // The settings file holds the escape, not the raw byte.
  const std::string settings = readFile(process->settingsPath());
  EXPECT_NE(settings.find("\"nickname\": \"\\u0002\xc3\x89t\xc3\xa9 \xf0\x9f\x98\x80\\n\""), std::string::npos)
      << settings;

  ASSERT_TRUE(process->start({}));
  TestClient client(portBase);
  ASSERT_GE(subscribe(client, "QV410"), 0) << process->output();
  EXPECT_EQ(synchronizedNickname(client), names[1].text);
  stop(*process);
}

TEST_F(PlindorTest, PeriodicSaveKeepsChangesOfAKilledProcess) {
  const uint16_t portBase = freePortRange();
  auto process = makeProcess("killed", portBase);
  process->setEnvironment("PLINDOR_SAVE_MS", std::to_string(kSaveTime));
  ASSERT_TRUE(process->start({}));
  TestClient client(portBase);
  ASSERT_GE(subscribe(client, "QV410"), 0) << process->output();
  ASSERT_TRUE(client.sendText("comments", "kept by the periodic save"));
  const std::string path = process->settingsPath();
  ASSERT_TRUE(
      client.pumpUntil([&] { return readFile(path).find("kept by the periodic save") != std::string::npos; }, 12000))
      << process->output();
  EXPECT_TRUE(process->waitForOutput("Save file \"", 3000));
  ASSERT_TRUE(process->signal(SIGKILL));
  int code = 0;
  ASSERT_TRUE(process->wait(kExitTimeout, code));
  EXPECT_NE(readFile(path).find("kept by the periodic save"), std::string::npos);
}

TEST_F(PlindorTest, RunningClientSeesStartAndRestartAtOnce) {
  const uint16_t portBase = freePortRange();
  // Probe rounds a minute apart: whatever this client sees of plindor
  // after its first round was announced to it.
  Settings slowRounds = testNetworkSettings(portBase);
  slowRounds.probeIntervalMs = 60000;
  TestClient announced(slowRounds);
  const Settings quickRounds = testNetworkSettings(portBase);
  TestClient probing(quickRounds);  // to see a killed plindor go
  announced.pumpFor(100, false);

  auto process = makeProcess("announce", portBase);
  ASSERT_TRUE(process->start({}));
  const uint32_t first = announced.discover("QV410", kStartTimeout);
  ASSERT_NE(first, 0u) << process->output();
  ASSERT_EQ(probing.discover("QV410", kStartTimeout), first);

  // Killed, it says no goodbye: the time-out of the probe rounds finds it
  // gone (three missed rounds, judged half a round after the last).
  ASSERT_TRUE(process->signal(SIGKILL));
  int code = 0;
  ASSERT_TRUE(process->wait(kExitTimeout, code));
  const int64_t killed = TestClient::now();
  ASSERT_TRUE(probing.pumpUntil([&] { return !probing.servers[first].available; }, 5000));
  EXPECT_LE(TestClient::now() - killed,
            quickRounds.missedRounds * quickRounds.probeIntervalMs + quickRounds.probeIntervalMs / 2 + 500);

  // Started again, it comes back at once as a new incarnation, which
  // replaces the killed one on its discovery port.
  ASSERT_TRUE(process->start({}));
  uint32_t second = 0;
  ASSERT_TRUE(announced.pumpUntil(
      [&] {
        for (const auto& [id, server] : announced.servers)
          if (server.available && id != first && server.name == "QV410") second = id;
        return second != 0;
      },
      kStartTimeout))
      << process->output();
  EXPECT_FALSE(announced.servers[first].available);
  stop(*process);
}

TEST_F(PlindorTest, BadPeersDoNotStopServingOthers) {
  const uint16_t portBase = freePortRange();
  auto process = makeProcess("peers", portBase);
  ASSERT_TRUE(process->start({}));
  TestClient good(portBase);
  ASSERT_GE(subscribe(good, "QV410"), 0) << process->output();

  // Raw connections to the device's port: garbage, and a frame that claims
  // to be far larger than any record.
  ServerRecord record{};
  record.size = sizeof(record);
  ASSERT_EQ(good.manager.getServerRecord(good.serverId, record), 0);
  for (int attempt = 0; attempt < 2; attempt++) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(record.port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    std::vector<unsigned char> bytes(4096, 0xEE);
    if (attempt == 1) {
      const unsigned char huge[] = {0xFF, 0xFF, 0xFF, 0x7F, 3};
      std::copy(std::begin(huge), std::end(huge), bytes.begin());
    }
    EXPECT_GT(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), 0);
    good.pumpFor(200, false);
    ::close(fd);
  }

  // A subscribed peer that sends deep, oversized and broken bodies.
  TestClient bad(portBase);
  ASSERT_GE(subscribe(bad, "QV410"), 0);
  std::string deep = "{\"id\":\"Synchronize\",\"values\":";
  deep.append(50000, '[');
  ASSERT_TRUE(bad.sendRawMessage(kPacketMJ, std::vector<unsigned char>(deep.begin(), deep.end())));
  std::vector<unsigned char> spaces(17u * 1024u * 1024u, ' ');
  spaces[0] = '{';
  Core::IO::MemoryStream bomb(16384);
  ASSERT_TRUE(Core::Portable::compressToStream(&bomb, spaces.data(), static_cast<int>(spaces.size())));
  const auto* bombBytes = static_cast<const unsigned char*>(bomb.getData());
  ASSERT_TRUE(bad.sendRawMessage(kPacketMZ, std::vector<unsigned char>(bombBytes, bombBytes + bomb.getLength())));
  ASSERT_TRUE(bad.sendRawMessage(kPacketBZ, {0x78, 0x9c, 1, 2, 3}));
  bad.pumpFor(500, false);

  // The good client is still served.
  const size_t before = good.received.size();
  ASSERT_TRUE(good.sendValue("line/ch1/polarity", 1.f));
  EXPECT_TRUE(good.pumpUntil([&] { return good.findValue("line/ch1/polarity", kPacketVP, before) >= 0; }, 8000))
      << process->output() << "received " << good.received.size() << " lost " << good.findMessage("SubscriptionLost");
  stop(*process);
}

TEST_F(PlindorTest, FailedRegistrationEndsTheProgram) {
  // The only discovery port of the range is taken: the device cannot register.
  const uint16_t port = freePortRange();
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

  auto process = makeProcess("noport", port);
  process->setEnvironment("ZELNET_PORT_COUNT", "1");
  ASSERT_TRUE(process->start({}));
  int code = 0;
  ASSERT_TRUE(process->wait(kExitTimeout, code)) << process->output();
  ::close(fd);
  EXPECT_EQ(code, 255);
  EXPECT_NE(process->output().find("ZEL server registration failed!"), std::string::npos) << process->output();
}

TEST_F(PlindorTest, InvalidEnvironmentSettingsAreRefusedAndTheRegistrationPrinted) {
  // A setting that is not valid ends the program with a line naming it,
  // rather than registering the device where nobody looks for it.
  const struct {
    const char* name;
    std::string value;
    const char* refusal;  // null: accepted
  } cases[] = {
      {"ZELNET_PORT_COUNT", "300", "ZELNET_PORT_COUNT refused: not a whole number from 1 to 256\n"},
      {"ZELNET_PORT_COUNT", "4x", "ZELNET_PORT_COUNT refused: not a whole number from 1 to 256\n"},
      {"ZELNET_PORT_BASE", "80", "ZELNET_PORT_BASE refused: not a whole number from 1024 to 65535\n"},
      {"PLINDOR_SERIAL", "KR7 A", "PLINDOR_SERIAL refused: not 1 to 31 letters, digits or .:_-\n"},
      {"PLINDOR_SERIAL", std::string(32, 'K'), "PLINDOR_SERIAL refused: not 1 to 31 letters, digits or .:_-\n"},
      {"PLINDOR_SERIAL", "KR7-A.1:x_y", nullptr},
  };
  for (const auto& c : cases) {
    const uint16_t portBase = freePortRange();
    auto process = makeProcess("environment", portBase);
    process->setEnvironment(c.name, c.value);
    ASSERT_TRUE(process->start({"KR7"}));
    if (c.refusal) {
      int code = -1;
      ASSERT_TRUE(process->wait(kExitTimeout, code)) << process->output();
      EXPECT_EQ(code, 2) << c.name << "=" << c.value;
      EXPECT_EQ(process->output(), c.refusal);
      continue;
    }
    const std::string registered =
        "registered: model KR7, serial " + c.value + ", discovery port " + std::to_string(portBase) + ", TCP port ";
    EXPECT_TRUE(process->waitForOutput(registered, kStartTimeout)) << process->output();
    TestClient client(portBase);
    const uint32_t id = client.discover("KR7", kStartTimeout);
    ASSERT_NE(id, 0u) << process->output();
    EXPECT_EQ(client.servers[id].identifier, c.value);
    stop(*process);
  }
}
