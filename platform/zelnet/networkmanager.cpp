/*
 * Sets a manager up, starts and stops it, and carries its report lines. The constructor brings the
 * settings into range once, and the discovery code relies on those ranges without checking again.
 * Starting opens the probe socket only if discovery is wanted; stopping inside a callback is put
 * off until the pump has finished. The functions at the end serve one process-wide manager,
 * configured from the environment.
 */
#include "platform/zelnet/networkmanager.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/zelnet/networkmanagerimpl.h"
#include "platform/zelnet/zelnet.h"

namespace Korvalis::ZEL {

using namespace Wire;

namespace {

// The steady clock does not jump when the system time is set, which the probe deadlines depend on.
int64_t monotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

ReportFunction gProcessReport = nullptr;

// A manager's own function comes first, then the process-wide one, which gets a null context, then
// standard output.
void emitReport(ReportFunction function, void* context, const char* text) {
  if (function)
    function(context, text);
  else if (gProcessReport)
    gProcessReport(nullptr, text);
  else
    std::printf("%s\n", text);
}

}  // namespace

// An unset or empty variable keeps its default without a note. The caller may pass null for
// problem; a string that already holds text is left alone.
Settings Settings::fromEnvironment(std::string* problem) {
  Settings s;
  // Notes the first variable that is set but not valid; it keeps its default.
  auto refuse = [problem](const char* name, const char* rule) {
    if (problem && problem->empty()) *problem = std::string(name) + " refused: " + rule;
  };
  if (const char* a = std::getenv("ZELNET_ADDRESS"); a && *a) {
    in_addr probe{};
    if (inet_pton(AF_INET, a, &probe) == 1)
      s.discoveryAddress = a;
    else
      refuse("ZELNET_ADDRESS", "not an IPv4 address");
  }
  auto number = [&refuse](const char* name, long lo, long hi, long fallback, const char* rule) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    // The whole text must be a number: "80x" stops at the x and is refused. A value too large for
    // long comes back as the largest long and fails the range test.
    if (*end == 0 && n >= lo && n <= hi) return n;
    refuse(name, rule);
    return fallback;
  };
  s.portBase = uint16_t(number("ZELNET_PORT_BASE", 1024, 65535, s.portBase, "not a whole number from 1024 to 65535"));
  s.portCount = uint16_t(number("ZELNET_PORT_COUNT", 1, 256, s.portCount, "not a whole number from 1 to 256"));
  s.clientPortCount =
      uint16_t(number("ZELNET_CLIENT_PORT_COUNT", 0, 256, s.clientPortCount, "not a whole number from 0 to 256"));
  return s;
}

NetworkManager::NetworkManager(const Settings& settings) : d(std::make_unique<Impl>()) {
  d->self = this;
  d->settings = settings;
  Settings& s = d->settings;
  s.portCount = std::clamp<uint16_t>(s.portCount, 1, 256);
  // With portBase 65500 and 64 ports, 36 remain up to 65535, and the next clamp then leaves no
  // announcement ports. Without this the 16-bit port numbers would wrap.
  if (uint32_t(s.portBase) + s.portCount > 65536) s.portCount = uint16_t(65536 - s.portBase);
  s.clientPortCount = std::min<uint16_t>(s.clientPortCount, 256);
  if (uint32_t(s.portBase) + s.portCount + s.clientPortCount > 65536)
    s.clientPortCount = uint16_t(65536 - s.portBase - s.portCount);
  s.probeIntervalMs = std::max(10, s.probeIntervalMs);
  s.missedRounds = std::max(1, s.missedRounds);
  s.linkGraceMs = std::max(0, s.linkGraceMs);
  s.transferTimeoutMs = std::max(100, s.transferTimeoutMs);
  if (inet_pton(AF_INET, s.discoveryAddress.c_str(), &d->discoveryAddr) != 1) {
    // The text is replaced along with the address, so getSettings shows what is really in use.
    s.discoveryAddress = "127.0.0.1";
    inet_pton(AF_INET, "127.0.0.1", &d->discoveryAddr);
  }
  d->tcpBindAddr = isLoopback(d->discoveryAddr) ? d->discoveryAddr : in_addr{htonl(INADDR_ANY)};
  d->files = std::make_unique<FileTransferManager>(*this);
  // Without a set (no descriptor left) the pump polls every socket.
  d->epollFd = ::epoll_create1(EPOLL_CLOEXEC);
}

NetworkManager::~NetworkManager() {
  // Callers may have gone before their manager.
  d->files->forgetClientTransfers();
  d->stopPending = false;
  // Comes before the file transfer manager is destroyed and the epoll set closed, as removing
  // servers and sockets uses both.
  d->teardown();
  d->files.reset();
  if (d->epollFd >= 0) ::close(d->epollFd);
}

int32_t NetworkManager::start(int32_t) {
  if (d->started) return 0;
  // Only a manager that looks for servers takes an announcement port.
  if (d->wantsDiscovery() && !d->openProbeSocket()) return -1;
  // Set before the first round, because probeRound does nothing on a manager that is not started.
  d->started = true;
  d->nextProbeAt = now();
  if (d->wantsDiscovery()) d->probeRound();
  return 0;
}

void NetworkManager::stop() {
  d->flushBeforeStop();
  if (d->depth > 0) {
    // Called from a callback: finish the pump first.
    for (auto& c : d->connections) c->dead = c->closedByUs = true;
    d->stopPending = true;
    // Cleared at once, so the discovery loops further up leave after the callback; stopPending
    // keeps the teardown for later.
    d->started = false;
    return;
  }
  d->teardown();
}

void NetworkManager::release() { stop(); }

FileTransferManager& NetworkManager::getFileTransferManager() { return *d->files; }

void NetworkManager::setReportFunction(ReportFunction function, void* context) {
  d->reportFunction = function;
  d->reportContext = context;
}

const Settings& NetworkManager::getSettings() const { return d->settings; }

void NetworkManager::report(const char* format, ...) {
  // A longer line is cut to 1023 characters.
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  emitReport(d->reportFunction, d->reportContext, text);
}

int64_t NetworkManager::now() const { return monotonicMs(); }
}  // namespace Korvalis::ZEL

// ---------------------------------------------------------------------------

Korvalis::ZEL::NetworkManager* ZELGetNetworkManager() {
  // Made on first use and never destroyed: what the process lets go of at
  // exit, in whatever order exit runs (the objects a framework keeps until
  // exit among them), may still remove its handlers from the manager. The
  // system closes its sockets.
  static auto* const manager = new Korvalis::ZEL::NetworkManager(Korvalis::ZEL::Settings::fromEnvironment());
  return manager;
}

Korvalis::ZEL::FileTransferManager* ZELGetFileTransferManager() {
  return &ZELGetNetworkManager()->getFileTransferManager();
}

// Reaches every manager without a function of its own, also those already made; null brings back
// standard output.
void ZELSetReportFunction(Korvalis::ZEL::ReportFunction function) { Korvalis::ZEL::gProcessReport = function; }

// The first argument is ignored, and a function set on a single manager does not see these lines.
void ZELReportMessage(void*, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Korvalis::ZEL::emitReport(nullptr, nullptr, text);
}
