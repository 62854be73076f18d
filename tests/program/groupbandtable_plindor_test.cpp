// The group settings' band table against real plindor processes: a KR7 and
// a QV470 share a room, a band's type is stepped and its frequency, gain
// and Q typed in the group's table, and a second client reads each device:
// every member holds the band, its type as the member's own entry of the
// same kind.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/views/keyevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/zelnet/filetransfermanager.h"
#include "platform/zelnet/networkmanager.h"
#include "program/forms/eqbandtable.h"
#include "program/forms/groupinspectorform.h"
#include "program/forms/paramcontrolview.h"
#include "rooms/model/speakergroup.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerroom.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"
#include "speakers/eq/eqbandkind.h"
#include "speakers/groups/groupsettingscomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"
#include "tests/program/formtesting.h"
#include "tests/rooms/plindortesting.h"
#include "tests/rooms/roomstesting.h"
#include "tests/support/freeports.h"
#include "tests/support/testhome.h"

using namespace Korvalis::ZEL;

namespace {

constexpr const char* kKr7 = "444444444";
constexpr const char* kQv = "987654321";

std::string entryText(SpeakerComponent* speaker, const char* path) {
  String text;
  if (IParameter* p = speaker ? speaker->findParameterByPath(CString(path)) : nullptr) p->toString(text);
  return std::string(CString(text, TextEncoding::UTF8).str());
}

class GroupBandTablePlindor : public ::testing::Test {
 protected:
  void TearDown() override {
    if (form) form->release();
    fixture.reset();
    for (SpeakerNetworkManager* m : {manager.get(), reader.get()})
      if (m) m->stopDiscovery();
    manager = nullptr;
    reader = nullptr;
    deliverPosted();
    AnswerScript::instance().clear();
  }
  bool loopUntil(const std::function<bool()>& done, int timeoutMs) {
    return RunLoop::instance().runUntil(done, timeoutMs);
  }
  static SpeakerComponent* synchronized(SpeakerNetworkManager* m, const char* serial) {
    SpeakerNetworkItem* it = m ? m->findItemBySpeakerId(String(serial)) : nullptr;
    return it && it->getSpeakerRoot()->isLinkOpen() && !it->getSpeakerRoot()->isSynchronizing() &&
                   it->getSpeakerRoot()->getSynchronizeCount() > 0
               ? it->getSpeakerComponent()
               : nullptr;
  }
  /// The control of the form bound to the group's parameter at path.
  ParamControlView* control(const char* path) const {
    IParameter* parameter = room->getGroupSettings()->findParameterByPath(CString(path));
    std::vector<ParamControlView*> controls;
    collectViews(form, controls);
    for (ParamControlView* c : controls)
      if (parameter && c->getParameter() == parameter) return c;
    return nullptr;
  }

  TestHome home{"dovrin-group-bands"};
  std::unique_ptr<NetworkManager> network, readerNetwork;
  /// This process's speaker list, and a second client's that reads back
  /// what the devices hold.
  ObjectReference<SpeakerNetworkManager> manager, reader;
  std::unique_ptr<RoomsFixture> fixture = std::make_unique<RoomsFixture>();
  ObjectReference<SpeakerRoom> room;
  NativeView* form = nullptr;
};

}  // namespace

TEST_F(GroupBandTablePlindor, ABandTypedInTheGroupTableReachesEveryMemberByKind) {
  const uint16_t portBase = freePortRange(46200, 300, 12);
  ASSERT_NE(portBase, 0);
  network = std::make_unique<NetworkManager>(plindorNetworkSettings(portBase));
  readerNetwork = std::make_unique<NetworkManager>(plindorNetworkSettings(portBase));
  auto kr7 = startPlindor(home.path() + "/KR7", "KR7", portBase);
  auto qv = startPlindor(home.path() + "/QV470", "QV470", portBase);
  manager = makeObject<SpeakerNetworkManager>(network.get(), &network->getFileTransferManager());
  manager->startDiscovery();
  reader = makeObject<SpeakerNetworkManager>(readerNetwork.get(), &readerNetwork->getFileTransferManager());
  reader->startDiscovery();
  ASSERT_TRUE(loopUntil(
      [&] {
        for (const char* serial : {kKr7, kQv})
          if (!synchronized(manager.get(), serial) || !synchronized(reader.get(), serial)) return false;
        return true;
      },
      kPlindorStartTimeout));

  room = makeObject<SpeakerRoom>();
  room->resetGroups();
  fixture->venue.rooms.emplace_back(room.get());
  auto* speakers = static_cast<SpeakerGroup*>(room->getGroups().at(0));
  for (const char* serial : {kKr7, kQv}) {
    auto position = makeObject<SpeakerPosition>();
    position->setSpeaker(manager->findItemBySpeakerId(String(serial)), false);
    ASSERT_TRUE(speakers->addPosition(position.get()));
  }
  form = GroupInspectorForm::make(room.get());
  ASSERT_NE(form, nullptr);

  // Band 2 as a low shelf (every member's list has one, named its own
  // way), at 180 Hz, +4.5 dB, Q 0.8: the type stepped on its box's right
  // half until it reads so, the numbers typed (Return, then the text).
  ParamControlView* type = control("line/ch1/eq/eqtype2");
  ASSERT_NE(type, nullptr);
  for (int32_t step = 0; step < 16 && type->valueText() != "Low Shelf"; ++step)
    clickAt(*type, Point{type->controlRect().right - 4, middleOf(type->controlRect()).y});
  ASSERT_EQ(type->valueText(), "Low Shelf");
  struct Typed {
    const char* path;
    const char* text;
    double tolerance;
  };
  const Typed typed[] = {
      {"line/ch1/eq/eqfreq2", "180", 0.5}, {"line/ch1/eq/eqgain2", "4.5", 0.01}, {"line/ch1/eq/eqq2", "0.8", 0.01}};
  for (const Typed& t : typed) {
    ParamControlView* c = control(t.path);
    ASSERT_NE(c, nullptr) << t.path;
    AnswerScript::instance().pushText("enterText", t.text);
    KeyEvent enter(KeyEvent::kKeyDown, KeyEvent::kReturn, 0, 0);
    NativeView::from(c->getNativeView())->sendEvent(enter);
  }

  for (const char* serial : {kKr7, kQv}) {
    SpeakerComponent* device = synchronized(reader.get(), serial);
    ASSERT_NE(device, nullptr) << serial;
    EXPECT_TRUE(loopUntil(
        [&] {
          return EqBandKind::ofText(String(entryText(device, "line/ch1/eq/eqtype2").c_str())) == EqBandKind::kLowShelf;
        },
        kPlindorValueTimeout))
        << serial << " " << entryText(device, "line/ch1/eq/eqtype2");
    // Each value as the group holds it (read from the typed text by the
    // group's own formatter).
    for (const Typed& t : typed) {
      const double value = numberAt(room->getGroupSettings(), t.path);
      EXPECT_TRUE(
          loopUntil([&] { return std::fabs(numberAt(device, t.path) - value) < t.tolerance; }, kPlindorValueTimeout))
          << serial << " " << t.path << " " << numberAt(device, t.path) << " " << value;
    }
  }
}
