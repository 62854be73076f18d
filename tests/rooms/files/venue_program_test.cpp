// A stored venue and dovrin-control as a real process: the program lists it
// at start, is restarted, quits, and the venue then opens with its rooms,
// groups, positions and stored speaker settings as they were saved.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "core/attributes/attributes.h"
#include "params/components/runtimeenvironment.h"
#include "rooms/files/venuehistoryitem.h"
#include "rooms/files/venuehistoryitemcollection.h"
#include "rooms/files/venuemanager.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/venue.h"
#include "tests/appshell/programprocess.h"
#include "tests/rooms/roomstesting.h"
#include "tests/rooms/venuefiles.h"
#include "tests/support/testhome.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStartMs = 30000;  // generous: the sanitizers and a busy machine slow the start

/// The venue of the test: two rooms, a custom group, three positions with
/// locations and stored settings.
void buildVenue(Venue& venue) {
  venue.setVenueName(String("Festival"));
  SpeakerRoom* stage = venue.roomAt(0);
  stage->setTitle(String("Stage"));
  SpeakerRoom* balcony = venue.newRoom(false);
  balcony->setTitle(String("Balcony"));
  auto delays = makeObject<SpeakerGroup>(kCustomGroup);
  delays->setTitle(String("Delays"));
  ASSERT_TRUE(balcony->addGroup(delays.get()));
  struct Place {
    SpeakerGroup* group;
    const char* id;
    int x, y;
    double gain;
  };
  auto* tops = static_cast<SpeakerGroup*>(stage->getGroups().at(0));
  for (const Place& p : {Place{tops, "123456789", 10, 20, -3.5}, Place{tops, "444444444", 110, 20, 2.0},
                         Place{delays.get(), "SN-DELAY", 300, 400, -12.0}}) {
    auto position = makeObject<SpeakerPosition>();
    position->setSpeakerID(String(p.id));
    position->setLocation(p.x, p.y);
    auto line = makeObject<Attributes>();
    line->setAttribute(CString("eqgain1"), Variant(p.gain), 0);
    ASSERT_TRUE(position->getStoredSettings().storeObject("line", line.get(), false));
    ASSERT_TRUE(p.group->addPosition(position.get()));
  }
}

}  // namespace

TEST(VenueProgram, AStoredVenueOutlivesTheProgramsRestartAndOpensIntact) {
  TestHome home("venue-program");
  // The folders follow the application's title, as the program's do.
  RuntimeEnvironment& root = RuntimeEnvironment::instance();
  const String title = root.getTitle();
  root.setTitle(String("Dovrin Control"));
  struct Restore {
    RuntimeEnvironment& root;
    String title;
    ~Restore() { root.setTitle(title); }
  } restore{root, title};
  const std::string programHome = home.path() + "/home";
  std::string file;
  {
    auto manager = makeObject<VenueManager>();  // the program's folders: the same home
    buildVenue(*manager->getActiveVenue());
    file = pathOf(manager->venueUrl(*manager->getActiveVenue()));
    ASSERT_TRUE(manager->saveVenue(manager->venueUrl(*manager->getActiveVenue()), *manager->getActiveVenue(), false));
  }
  ASSERT_NE(file.find(programHome + "/docs/Korvalis/Dovrin Control/Venues/"), std::string::npos) << file;
  const std::string saved = readFile(file);
  ASSERT_FALSE(saved.empty());
  fs::remove_all(fs::path(file).parent_path().parent_path() / "Cache");  // the program reads the venue file itself

  ProgramProcess program(programHome);
  ASSERT_TRUE(program.start());
  ASSERT_TRUE(program.waitForOutput("Welcome to Dovrin Control!", kStartMs)) << program.output();
  ASSERT_TRUE(program.signal(SIGUSR1));  // restart: a new process takes over
  int exitCode = -1;
  ASSERT_TRUE(program.wait(kStartMs, exitCode));
  EXPECT_EQ(exitCode, 0) << program.output();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
  while (program.countInOutput("Welcome to Dovrin Control!") < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(program.countInOutput("Welcome to Dovrin Control!"), 2) << program.output();
  std::string lock = readFile(program.runtimeFolder() + "/speakerapp.lock");
  ASSERT_FALSE(lock.empty());
  ASSERT_EQ(::kill(static_cast<pid_t>(std::stol(lock)), SIGTERM), 0);
  EXPECT_TRUE(waitForEnd(static_cast<pid_t>(std::stol(lock)), kStartMs));
  EXPECT_EQ(program.countInOutput("failed"), 0) << program.output();

  // The program kept the file as it was and wrote no venue of its own.
  EXPECT_EQ(readFile(file), saved);
  size_t venues = 0;
  for (const auto& e : fs::directory_iterator(fs::path(file).parent_path())) venues += e.is_regular_file();
  EXPECT_EQ(venues, 1u);

  // Reopened: the rooms, groups, positions and stored settings.
  auto manager = makeObject<VenueManager>();
  manager->rebuildHistory();
  ASSERT_EQ(manager->getHistory()->countItems(), 1);
  ASSERT_TRUE(manager->openVenue(manager->getHistory()->getItem(0)));
  Venue& venue = *manager->getActiveVenue();
  EXPECT_EQ(toUtf8(venue.getVenueName()), "Festival");
  ASSERT_EQ(venue.countRooms(), 2);
  EXPECT_EQ(toUtf8(venue.roomAt(0)->getTitle()), "Stage");
  EXPECT_EQ(toUtf8(venue.roomAt(1)->getTitle()), "Balcony");
  ASSERT_EQ(venue.roomAt(1)->getGroups().count(), 2);
  EXPECT_EQ(toUtf8(static_cast<SpeakerGroup*>(venue.roomAt(1)->getGroups().at(1))->getTitle()), "Delays");
  EXPECT_EQ(venue.countPositions(), 3);
  SpeakerPosition* p = venue.roomAt(0)->findPosition(String("444444444"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getLocationX(), 110);
  EXPECT_EQ(p->getLocationY(), 20);
  auto line = makeObject<Attributes>();
  ASSERT_TRUE(venue.roomAt(1)->findPosition(String("SN-DELAY"))->getStoredSettings().restoreObject("line", line.get()));
  Variant gain;
  ASSERT_TRUE(line->getAttribute(gain, CString("eqgain1")));
  EXPECT_DOUBLE_EQ(gain.asDouble(), -12.0);
  manager->setShowVenue(false);
  EXPECT_TRUE(manager->getActiveVenue()->countRooms() > 0);
}

// A FIFO under a venue's name in the real program's folder holds neither the
// start nor the end: it is passed over (and said), SIGTERM ends the program
// normally, and the settings are written.
TEST(VenueProgram, AFifoAmongTheVenuesHoldsNeitherTheStartNorTheEnd) {
  TestHome home("venue-fifo");
  const std::string programHome = home.path() + "/home";
  const std::string venues = programHome + "/docs/Korvalis/Dovrin Control/Venues";
  fs::create_directories(venues);
  const std::string pipe = venues + "/Pipe_{P}.venue";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

  ProgramProcess program(programHome);
  ASSERT_TRUE(program.start());
  EXPECT_TRUE(program.waitForOutput("Welcome to Dovrin Control!", kStartMs)) << program.output();
  EXPECT_TRUE(program.waitForOutput("Skipped \"" + pipe + "\": not a regular file", kStartMs)) << program.output();
  ASSERT_TRUE(program.signal(SIGTERM));
  int exitCode = -1;
  ASSERT_TRUE(program.wait(kStartMs, exitCode)) << program.output();
  EXPECT_EQ(exitCode, 0) << program.output();
  EXPECT_TRUE(fs::is_regular_file(program.settingsPath())) << program.output();
  EXPECT_TRUE(fs::is_fifo(pipe));
}
