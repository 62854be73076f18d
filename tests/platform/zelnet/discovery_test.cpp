#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

#include "tests/platform/zelnet/zelnettestsupport.h"

using namespace ZelTest;

namespace {

// While set, the system refuses to let a socket broadcast.
std::atomic<bool> gRefuseBroadcast{false};

}  // namespace

// The system's setsockopt for every call of this test program, except that
// SO_BROADCAST fails while gRefuseBroadcast is set: no real system refuses
// it on demand.
extern "C" int setsockopt(int fd, int level, int name, const void* value, socklen_t length) noexcept {
  if (gRefuseBroadcast && level == SOL_SOCKET && name == SO_BROADCAST) return errno = ENOPROTOOPT, -1;
  using Call = int (*)(int, int, int, const void*, socklen_t);
  static const Call system = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "setsockopt"));
  return system(fd, level, name, value, length);
}

namespace {

// A server in a child process, steered through a pipe: 'r' registers (the
// child answers the server id), 'u' unregisters; the child ends when the
// pipe closes, and after 30 s in any case.
class ServerProcess {
 public:
  ServerProcess(const Settings& settings, const std::string& serial) {
    int toChild[2], toParent[2];
    if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::close(toChild[1]);
      ::close(toParent[0]);
      runChild(settings, serial, toChild[0], toParent[1]);
      ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(toParent[1]);
    command = toChild[1];
    answer = toParent[0];
  }
  ~ServerProcess() {
    if (command >= 0) ::close(command);
    if (answer >= 0) ::close(answer);
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  uint32_t registerServer() {
    ::write(command, "r", 1);
    pollfd p{answer, POLLIN, 0};
    uint32_t id = 0;
    if (::poll(&p, 1, 5000) == 1 && ::read(answer, &id, sizeof id) == sizeof id) return id;
    return 0;
  }
  void unregisterServer() { ::write(command, "u", 1); }
  void killNow() {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
  pid_t pid = -1;

 private:
  static void runChild(const Settings& settings, const std::string& serial, int in, int out) {
    NetworkManager manager(settings);
    manager.setReportFunction([](void*, const char*) {}, nullptr);
    (void)manager.start(0);  // the parent sees a failure: the server never shows
    TestServer server(manager);
    const int64_t end = nowMs() + 30000;
    while (nowMs() < end) {
      pollfd p{in, POLLIN, 0};
      if (::poll(&p, 1, 0) == 1) {
        char c = 0;
        if (::read(in, &c, 1) != 1) break;
        if (c == 'r') {
          const uint32_t id = server.registerAs("QV410", serial.c_str());
          ::write(out, &id, sizeof id);
        } else if (c == 'u') {
          (void)manager.unregisterServer(&server);
        }
      }
      manager.processEvents();
      manager.wait(5);
    }
    manager.release();
  }
  int command = -1;
  int answer = -1;
};

class ZelDiscovery : public ZelnetTest {};

}  // namespace

TEST_F(ZelDiscovery, ServerOfAnotherProcessComesAndGoes) {
  env.settings.probeIntervalMs = 600;  // long enough that one round and two differ clearly
  const std::string serial = "disc-" + std::to_string(::getpid());
  ServerProcess child(env.settings, serial);
  ASSERT_GT(child.pid, 0);

  Watcher& client = addWatcher();
  ServerListenerLog& log = client.log;
  pumpFor(env.settings.probeIntervalMs);  // probing is under way

  const int64_t registered = nowMs();
  const uint32_t serverId = child.registerServer();
  ASSERT_NE(serverId, 0u);
  ASSERT_TRUE(pumpUntil([&] { return log.has('a', serverId); }));
  EXPECT_LE(nowMs() - registered, env.settings.probeIntervalMs + 300) << "more than one probe round";
  const ServerEvent* e = log.find('a', serial);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->id, serverId);
  EXPECT_EQ(e->name, "QV410");
  EXPECT_EQ(e->deviceType, "SPK");
  ServerRecord record{};
  record.size = sizeof record;
  ASSERT_EQ(client.manager.getServerRecord(serverId, record), 0);
  EXPECT_EQ(std::string(record.address), "127.0.0.1");
  EXPECT_NE(record.port, 0);
  EXPECT_EQ(record.locality, 1);

  // Still there after a few rounds, reported once.
  pumpFor(env.settings.probeIntervalMs * 3);
  EXPECT_EQ(std::count_if(log.events.begin(), log.events.end(), [&](const ServerEvent& e) { return e.id == serverId; }),
            1);

  const int64_t leaving = nowMs();
  child.unregisterServer();
  ASSERT_TRUE(pumpUntil([&] { return log.has('u', serverId); }));
  EXPECT_LE(nowMs() - leaving, 3 * env.settings.probeIntervalMs + 250);
  record.size = sizeof record;
  EXPECT_EQ(client.manager.getServerRecord(serverId, record), -1);
}

TEST_F(ZelDiscovery, AClientThatSeesNoServerWakesOnlyForItsProbes) {
  env.settings.probeIntervalMs = 600;
  Watcher& client = addWatcher();
  // Right after each round the next timed work is the next round, a whole
  // interval away, never an evaluation half-way.
  int32_t longest = -1;
  pumpUntil(
      [&] {
        longest = std::max(longest, client.manager.getTimeout());
        return false;
      },
      2 * env.settings.probeIntervalMs + 50);
  EXPECT_GT(longest, env.settings.probeIntervalMs * 3 / 4) << "woken to evaluate a round that has nobody to miss";
  EXPECT_LE(longest, env.settings.probeIntervalMs);
}

TEST_F(ZelDiscovery, KilledServerBecomesUnavailableWithinThreeRounds) {
  env.settings.probeIntervalMs = 300;  // the time allowed below is 3.5 rounds and a fixed margin
  const std::string serial = "kill-" + std::to_string(::getpid());
  ServerProcess child(env.settings, serial);
  ASSERT_GT(child.pid, 0);
  const uint32_t serverId = child.registerServer();
  ASSERT_NE(serverId, 0u);

  Watcher& client = addWatcher();
  ServerListenerLog& log = client.log;
  ASSERT_TRUE(pumpUntil([&] { return log.has('a', serverId); }));
  ASSERT_EQ(client.manager.openLink(client.linkId, serverId, 1, 0), 0);
  ServerRecord record{};
  record.size = sizeof record;
  ASSERT_EQ(client.manager.getServerRecord(serverId, record), 0);
  pumpFor(50);

  const int64_t killed = nowMs();
  child.killNow();
  ASSERT_TRUE(pumpUntil([&] { return log.has('u', serverId); }));
  // Three missed rounds, judged half a round after the third probe.
  EXPECT_LE(nowMs() - killed, 3 * env.settings.probeIntervalMs + env.settings.probeIntervalMs / 2 + 250);
  // The open link's connection dropped: error 1003 for the server's address and port.
  ASSERT_FALSE(log.errors.empty());
  EXPECT_EQ(log.errors.front().code, kErrorConnectionDropped);
  EXPECT_EQ(log.errors.front().address, "127.0.0.1");
  EXPECT_EQ(log.errors.front().port, record.port);
  // Nothing can be sent to it any more.
  TestRecord v = makeValue(client.linkId, serverId, "x", 0);
  EXPECT_EQ(client.manager.send(&v.header, 0), -1);
}

TEST_F(ZelDiscovery, RunningClientsHearOfServersComingAndGoingAtOnce) {
  env.settings.probeIntervalMs = 60000;  // one round at start: the rest is announced
  const std::string serial = "ann-" + std::to_string(::getpid());
  Watcher& early = addWatcher();
  ServerListenerLog& log = early.log;
  pumpFor(50);

  auto child = std::make_unique<ServerProcess>(env.settings, serial);
  const uint32_t first = child->registerServer();
  ASSERT_NE(first, 0u);
  ASSERT_TRUE(pumpUntil([&] { return log.has('a', first); }, 2000));

  // A client started after the server finds it with its first probe.
  Watcher& late = addWatcher();
  ASSERT_TRUE(pumpUntil([&] { return late.log.has('a', first); }, 2000));

  // Killed, it says no goodbye; started again, the new incarnation takes
  // the same discovery port and replaces it at once.
  child->killNow();
  child = std::make_unique<ServerProcess>(env.settings, serial);
  const uint32_t second = child->registerServer();
  ASSERT_NE(second, 0u);
  for (Watcher* w : {&early, &late}) {
    ASSERT_TRUE(pumpUntil([&] { return w->log.has('a', second); }, 2000));
    EXPECT_TRUE(w->log.has('u', first));
  }

  // Its goodbye reaches the clients whose probes it never heard.
  child->unregisterServer();
  for (Watcher* w : {&early, &late}) EXPECT_TRUE(pumpUntil([&] { return w->log.has('u', second); }, 2000));
  // Whoever reads the report lines sees the same comings and goings.
  EXPECT_TRUE(late.reports.contains("server " + std::to_string(first) +
                                    " unavailable: another server took its discovery port"));
  EXPECT_TRUE(late.reports.contains("server " + std::to_string(second) + " unavailable: it said goodbye"));
}

TEST_F(ZelDiscovery, FullPortRangesAreReported) {
  env.settings.portCount = 1;
  env.settings.clientPortCount = 1;
  // Somebody else holds the only announcement port.
  const int holder = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(env.settings.portBase + 1));
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);

  Watcher& client = addWatcher();
  EXPECT_TRUE(client.reports.contains("no free announcement port"));
  startServer("full-1");
  // Not announced to it, the server is found at the client's next round.
  ASSERT_TRUE(pumpUntil([&] { return client.log.has('a', serverId); }, 4 * env.settings.probeIntervalMs));

  // The only discovery port is taken: no other server can register.
  TestServer other(*serverSide);
  uint32_t otherId = 0;
  const ServerRegistration r{24, "QV410", "SPK", nullptr, "full-2", 0};
  EXPECT_EQ(serverSide->registerServer(otherId, &other, r, 0), -1);
  EXPECT_TRUE(serverReports.contains("are all taken"));
  ::close(holder);
}

TEST_F(ZelDiscovery, ASocketThatMayNotBroadcastFailsTheStartWithItsReason) {
  NetworkManager client(env.settings);
  ServerListenerLog log;
  ReportLog reports;
  reports.attach(client);
  ASSERT_EQ(client.addServerListener(&log), 0);
  gRefuseBroadcast = true;
  EXPECT_EQ(client.start(0), -1) << "a client that can never probe must not look started";
  gRefuseBroadcast = false;
  EXPECT_TRUE(reports.contains("may not broadcast (errno " + std::to_string(ENOPROTOOPT) + ")"));
  // Nothing of the failed start is left in the way of one that works.
  startServer("broadcast-1");
  ASSERT_EQ(client.start(0), 0);
  std::vector<NetworkManager*> all = managers();
  all.push_back(&client);
  EXPECT_TRUE(ZelTest::pumpUntil(all, [&] { return log.has('a', serverId); }));
}

TEST_F(ZelDiscovery, RescanProbesAtOnceAndSimulatedErrorsAreFlagged) {
  env.settings.probeIntervalMs = 5000;  // only the first round and rescans
  env.settings.clientPortCount = 0;     // and no announcements
  // The client's first round goes out before the server is there.
  Watcher& client = addWatcher();
  ServerListenerLog& log = client.log;
  pumpFor(50);

  startServer("rescan-1", "KR7");
  pumpFor(100);
  EXPECT_FALSE(log.has('a', serverId));  // the next round is seconds away
  ASSERT_EQ(client.manager.rescan(1), 0);
  ASSERT_TRUE(pumpUntil([&] { return log.has('a', serverId); }, 1000));

  client.manager.simulateErrors();
  EXPECT_TRUE(log.errors.empty());  // delivered in the pump only
  client.manager.pump();
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_EQ(log.errors[0].code, kErrorConnectionDropped);
  EXPECT_EQ(log.errors[0].flag, 1);
}

// Every server of a full range answers each probe at the same moment: the
// client hears them all, round after round, and none is taken for gone.
TEST_F(ZelDiscovery, AFullRangeOfServersAnswersEveryRound) {
  constexpr int kServers = 256;
  uint16_t base = 0;
  for (int candidate = 21000; !base && candidate + kServers + 4 < 32768; candidate += kServers + 4) {
    bool free = true;
    for (int i = 0; i < kServers + 4 && free; ++i) free = udpPortFree(uint16_t(candidate + i));
    // Reserved as every test program's range is, so that one picking at the
    // same moment takes no port of this one.
    if (free && reservePortRange(uint16_t(candidate), kServers + 4)) base = uint16_t(candidate);
  }
  ASSERT_NE(base, 0);
  env.settings.portBase = base;
  env.settings.portCount = kServers;
  env.settings.probeIntervalMs = 100;
  env.settings.missedRounds = 1;
  startServer("full-0");
  std::vector<std::unique_ptr<TestServer>> more;
  for (int i = 1; i < kServers; ++i) {
    more.push_back(std::make_unique<TestServer>(*serverSide));
    ASSERT_NE(more.back()->registerAs("QV410", ("full-" + std::to_string(i)).c_str()), 0u) << i;
  }
  Watcher& client = addWatcher();
  auto heard = [&] {
    size_t n = 0;
    for (const ServerEvent& e : client.log.events) n += e.kind == 'a';
    return n;
  };
  ASSERT_TRUE(pumpUntil([&] { return heard() == size_t(kServers); }, 5000)) << heard();
  pumpFor(1000);  // ten rounds
  for (const ServerEvent& e : client.log.events) EXPECT_EQ(e.kind, 'a') << e.id;
  for (auto& s : more) EXPECT_EQ(serverSide->unregisterServer(s.get()), 0);
}

TEST(ZelReports, OnlyAServerFoundOrGoneIsADiscoveryReport) {
  const struct {
    const char* text;
    bool discovery;
  } cases[] = {
      {"server 17 available: QV410 (type SPK, serial 1) at 127.0.0.1:40001", true},
      {"server 17 unavailable: no answer to the last probes", true},
      {"server 17 unavailable: goodbye", true},
      {"server x available: QV410", false},
      {"server 17 availability unknown", false},
      {"connection to server 17 (127.0.0.1:40001) dropped", false},
      {"dropped a malformed discovery datagram from 127.0.0.1:5", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Korvalis::ZEL::isDiscoveryReport(c.text), c.discovery) << (c.text ? c.text : "(null)");
}
