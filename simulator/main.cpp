// plindor: one simulated speaker on the device network.
//
// Usage: plindor <model>   (QV410, QV470, QV490, QV460S or KR7; default QV410)
//
// Registers one device of type "SPK", serves the device side of the
// protocol from the speaker's parameter tree, and keeps the speaker's
// persistent parameters in its settings file. Stops on SIGINT or SIGTERM.
// Exit code 0 after a normal stop, 1 when the final save of the settings
// failed, 2 when a setting of the environment is not valid (below), 255 when
// the network does not start.
//
// Test runs shorten the program's own waits through the environment, in
// milliseconds: PLINDOR_SAVE_MS (between background saves, 5000),
// PLINDOR_EXIT_DELAY_MS (between unregistering and exit, 3000) and
// PLINDOR_CLIENT_TIMEOUT_MS (silence before a client is dropped, 6000).
// Unset or out of range, the fixed values hold.
//
// PLINDOR_SERIAL replaces the model's serial, and the ZELNET_ variables
// choose the network's address and ports (see the network settings). One of
// them set to a value that is not valid ends the program at once with exit
// code 2 and a line naming it: running on the default instead would put the
// device where nobody set up to look for it.

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/zelnet/settings.h"
#include "platform/zelnet/zelnet.h"
#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributesbuilder.h"
#include "simulator/core/components/archivecontext.h"
#include "simulator/core/files/fileiomanager.h"
#include "simulator/core/files/settingfile.h"
#include "simulator/core/threads/corethread.h"
#include "simulator/mycompletionhandler.h"
#include "simulator/simulatorsetup.h"
#include "simulator/speakercomponent.h"
#include "simulator/syncsuppressor.h"

namespace {

using Korvalis::Vemla::SpeakerComponent;
using Korvalis::ZEL::IServerNetworkManager;

// Milliseconds on the performance-counter clock, the server's clock too.
int64_t nowMs() {
  return static_cast<int64_t>(Core::Threads::elapsedSeconds(Core::Threads::getPerformanceCounter()) * 1000.0);
}

constexpr int64_t kPassTime = 20;      // ms per main-loop pass
constexpr int64_t kAliveTime = 20000;  // ms between "Still alive..." reports
constexpr int64_t kSaveTime = 5000;    // ms between background saves
constexpr int kExitDelay = 3000;       // ms between unregistering and exit
constexpr int kStartFailure = -1;
constexpr int kBadEnvironment = 2;          // a setting of the environment is not valid
constexpr int kSaveFailure = 1;             // the final save failed
constexpr int kStaleTemporarySeconds = 60;  // a save's temporary file older than this was left behind

// A number of milliseconds from the environment variable `name` when it is
// a whole number within [lowest, highest], else `fallback`.
long environmentMs(const char* name, long fallback, long lowest, long highest) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *end == 0 && value >= lowest && value <= highest ? value : fallback;
}

// The serial from the environment variable `name` when it is set (and not
// empty), else `fallback`; null when it is set to anything but 1 to 31
// letters, digits or ".:_-". Several simulators of one model side by side
// (tests, benchmarks) each register a serial of their own.
const char* environmentSerial(const char* name, const char* fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  if (std::strlen(text) > 31) return nullptr;
  for (const char* c = text; *c; ++c)
    if (!std::isalnum(static_cast<unsigned char>(*c)) && !std::strchr(".:_-", *c)) return nullptr;
  return text;
}

struct ModelRow {
  const char* model;
  const char* serial;
};

const ModelRow kModels[] = {
    {"QV410", "123456789"},  {"QV470", "987654321"}, {"QV490", "555555555"},
    {"QV460S", "666666666"}, {"KR7", "444444444"},
};

// Set by the signal handler, read once per pass. The handler does nothing
// else: printing is not safe inside a signal handler.
std::atomic<bool> quitFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the quit flag must be usable from a signal handler");

extern "C" void onQuitSignal(int) { quitFlag.store(true, std::memory_order_relaxed); }

void printNetworkReport(void*, const char* text) {
  std::printf("[zelnet] %s\n", text ? text : "");
  std::fflush(stdout);
}

void installSignals() {
  struct sigaction action;
  std::memset(&action, 0, sizeof(action));
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A client that vanishes mid-send must not end the program.
  std::signal(SIGPIPE, SIG_IGN);
}

void restoreSpeaker(SpeakerComponent& speaker, Core::Portable::SettingFile& settings) {
  Korvalis::ZEL::SyncSuppressor suppressor(speaker);
  const Core::Portable::Attribute* section = settings.lookup("Speaker");
  if (const Core::Portable::Attributes* members = section ? section->getAttributes() : nullptr) {
    Core::Portable::ArchiveContext context;
    context.attributes = members;
    (void)speaker.restore(context);  // what was not restored keeps its default
  }
}

// A settings file whose section "Speaker" is there but holds no object is
// of the wrong kind: restoring would silently drop all of it.
bool hasUsableSpeakerSection(const Core::Portable::SettingFile& settings) {
  const Core::Portable::Attribute* section = settings.lookup("Speaker");
  return !section || section->getAttributes() != nullptr;
}

// Rebuilds the section "Speaker" of the settings from the speaker's state.
void storeSpeaker(SpeakerComponent& speaker, Core::Portable::SettingFile& settings) {
  Core::Portable::Attribute* section = settings.getOrAdd("Speaker");
  if (!section) return;
  Core::Portable::Attributes* members = section->setAttributes(settings.getAllocator());
  if (!members) return;
  Core::Portable::AttributesBuilder builder(*members);
  builder.beginObject(nullptr, 0);
  Core::Portable::ArchiveContext context;
  context.handler = &builder;
  (void)speaker.store(context);  // the section holds what could be stored
  builder.endObject(nullptr, 0);
}

// Waits on the network library's descriptors until the pass deadline,
// answering every packet as soon as it arrives instead of at the next pass,
// and the library's own timed work (goodbyes, grace ends) when it is due.
// The library's wait notes what is ready, so the pass that follows reads it
// without asking the kernel again.
void waitForPassEnd(IServerNetworkManager& network, int64_t deadline) {
  for (;;) {
    const int64_t left = deadline - nowMs();
    if (left <= 0 || quitFlag.load(std::memory_order_relaxed)) return;
    (void)network.wait(static_cast<int32_t>(left));  // ready, timed work due, or a signal
    network.processEvents();
  }
}

// Sleeps the whole time even when a signal interrupts the sleep.
void sleepMs(int milliseconds) {
  const int64_t end = nowMs() + milliseconds;
  for (int64_t left = milliseconds; left > 0; left = end - nowMs()) ::usleep(static_cast<useconds_t>(left * 1000));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Korvalis::ZEL;
  setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string problem;
  (void)Settings::fromEnvironment(&problem);
  const char* const serialOverride = environmentSerial("PLINDOR_SERIAL", "");
  if (problem.empty() && !serialOverride) problem = "PLINDOR_SERIAL refused: not 1 to 31 letters, digits or .:_-";
  if (!problem.empty()) {
    std::printf("%s\n", problem.c_str());
    return kBadEnvironment;
  }
  // A set-up that failed part-way leaves the speaker running with what was
  // registered.
  (void)SimulatorSetup::run();

  ZELReportMessage(nullptr, "Plindor launced ()...");

  // Without a settings file the speaker starts from its defaults. A file
  // that cannot be used is kept beside the new one rather than overwritten
  // by the next save.
  Core::Portable::SettingFile& settings = Core::Portable::SettingFile::instance();
  (void)settings.setup(0, 0);
  settings.sweepTemporaries(kStaleTemporarySeconds);  // a killed process leaves its save's temporary file
  const Core::Portable::SettingFile::LoadResult loaded = settings.load();
  char loadedPath[Core::Portable::SettingFile::kMaxPath + 1];
  std::snprintf(loadedPath, sizeof(loadedPath), "%s", settings.getPath());
  bool unreadable = loaded == Core::Portable::SettingFile::LoadResult::kUnreadable;
  if (!unreadable && !hasUsableSpeakerSection(settings)) unreadable = true;
  char kept[Core::Portable::SettingFile::kMaxPath + 1] = "";
  if (unreadable) (void)settings.keepUnreadable(kept);  // the speaker starts from its defaults either way

  IServerNetworkManager& network = *ZELGetNetworkManager();
  SpeakerComponent* speaker = SpeakerComponent::instance();

  installSignals();
  ZELSetReportFunction(printNetworkReport);

  if (!speaker || !speaker->built() || network.start(0) != 0) {
    ZELReportMessage(nullptr, "ZEL network manager startup failed!");
    return kStartFailure;
  }

  const int64_t saveTime = environmentMs("PLINDOR_SAVE_MS", kSaveTime, 100, 600000);
  const int exitDelay = static_cast<int>(environmentMs("PLINDOR_EXIT_DELAY_MS", kExitDelay, 0, 60000));
  speaker->setTimeout(static_cast<int32_t>(
      environmentMs("PLINDOR_CLIENT_TIMEOUT_MS", ServerImplementation::kDefaultTimeout, 1000, 600000)));

  restoreSpeaker(*speaker, settings);
  speaker->takeStateChanged();  // what was just restored is what the file holds

  const ModelRow* row = nullptr;
  if (argc > 1) {
    ZELReportMessage(nullptr, "Checking arguments...");
    for (const ModelRow& candidate : kModels)
      if (std::strcmp(argv[1], candidate.model) == 0) {
        row = &candidate;
        break;
      }
  }
  if (!row) {
    row = &kModels[0];
    ZELReportMessage(nullptr, "No speaker specified in args list, defaulting to %s", row->model);
  }

  uint32_t serverId = 0;
  const char* serial = *serialOverride ? serialOverride : row->serial;
  const ServerRegistration registration = {24, row->model, "SPK", nullptr, serial, 0};
  if (network.registerServer(serverId, speaker, registration, 0) != 0 || serverId == 0) {
    // Without registration nobody can find the device: running on would
    // leave an invisible speaker behind.
    ZELReportMessage(nullptr, "ZEL server registration failed!");
    network.release();
    return kStartFailure;
  }
  speaker->setServerId(serverId);

  Core::Portable::FileIOManager& files = Core::Portable::FileIOManager::instance();
  if (unreadable) {
    if (kept[0])
      std::printf("Load file \"%s\" failed: it could not be read and is kept as \"%s\"\n", loadedPath, kept);
    else
      std::printf("Load file \"%s\" failed: it could not be read\n", loadedPath);
    std::fflush(stdout);
  } else if (loaded == Core::Portable::SettingFile::LoadResult::kMissing) {
    MyCompletionHandler().loadCompleted(nullptr, loadedPath);  // a first start: nothing failed
  } else if (Core::Portable::FileIOManager::NotifyEntry* entry =
                 files.addNotify(Core::Portable::FileIOManager::kLoad, settings.getPath(), new MyCompletionHandler)) {
    (void)files.getWorker().enqueue(new Core::Portable::FileIOManager::LoadTask(
        files.getWorker(), Core::Portable::FileStorageContext::kPlain, entry));
  }

  int64_t lastAlive = nowMs();
  int64_t lastSave = lastAlive;

  while (!quitFlag.load(std::memory_order_relaxed)) {
    const int64_t now = nowMs();
    if (now - lastAlive > kAliveTime) {
      ZELReportMessage(nullptr, "Still alive...");
      lastAlive = now;
    }
    if (now - lastSave > saveTime) {
      lastSave = now;
      // Keep the file in step with the speaker, so a killed process
      // loses at most the last few seconds.
      if (speaker->takeStateChanged()) storeSpeaker(*speaker, settings);
      MyCompletionHandler* handler = new MyCompletionHandler;
      if (!settings.saveAsync(handler)) delete handler;
    }
    speaker->idle();
    network.processEvents();
    files.dispatchCompletions();
    waitForPassEnd(network, now + kPassTime);
  }
  std::printf("Quit requested\n");
  std::fflush(stdout);

  (void)network.unregisterServer(speaker);  // registered above: it cannot be unknown
  ZELReportMessage(nullptr, "Will exit in 3 seconds...");
  sleepMs(exitDelay);
  network.release();

  // The worker may still be writing the same file: let it finish (queued
  // saves are dropped; the final save below supersedes them) before the
  // final synchronous save.
  (void)files.getWorker().stop();
  storeSpeaker(*speaker, settings);
  if (!settings.save()) {
    std::printf("Save file \"%s\" failed\n", settings.getPath());
    std::fflush(stdout);
    return kSaveFailure;
  }
  // The notify entries left are freed with the file I/O manager at exit,
  // without calling their handlers.
  return 0;
}
