/*
 * Builds the simulated speaker's tree from the fixed tables and keeps its meter moving. The
 * constructor attaches "line", then "ch1", then four components below it, and records in one flag
 * whether everything was made. Each idle pass with a subscriber draws a level, stores it in the
 * meter parameter and sends it out, then lets the root do its own idle work. One process-wide
 * speaker is shared through a pointer that the destructor clears.
 */
#include "simulator/speakercomponent.h"

#include <cstdlib>
#include <new>

#include "simulator/core/params/parameter.h"
#include "simulator/dummycomponent.h"
#include "simulator/meterpacketcodec.h"
#include "simulator/speakertables.h"

// generateMeter lets the codec write raw bytes over a MeterPacket, so the two sizes must agree.
static_assert(sizeof(Korvalis::ZEL::MeterPacket) == Korvalis::ZEL::MeterPacketCodec::kRecordSize);

namespace Korvalis {
namespace Vemla {

namespace {

SpeakerComponent* currentInstance = nullptr;

// Appends a child, deleting it when the parent refuses it.
DummyComponent* attach(Core::Portable::Component& parent, DummyComponent* child, bool& complete) {
  if (!child) {
    complete = false;
    return nullptr;
  }
  // A child that lacks some parameters is still attached; just the flag turns false.
  if (!child->built()) complete = false;
  if (!parent.addChild(child)) {
    delete child;
    complete = false;
    return nullptr;
  }
  return child;
}

}  // namespace

SpeakerComponent::SpeakerComponent() : ServerRootComponent("") {
  // When the reservation fails, createAll is not run and the flag becomes false.
  complete = getParameters().reserve(SpeakerTables::kRootRows) &&
             getParameters().createAll(SpeakerTables::rootTable, SpeakerTables::kRootRows);

  DummyComponent* line = attach(*this, new (std::nothrow) DummyComponent("line", nullptr, 0), complete);
  DummyComponent* ch1 =
      line ? attach(*line,
                    new (std::nothrow) DummyComponent("ch1", SpeakerTables::channelTable, SpeakerTables::kChannelRows),
                    complete)
           : nullptr;
  // The remaining components hang below "ch1", so without it construction stops and both parameter
  // pointers stay null.
  if (!ch1) {
    complete = false;
    return;
  }
  muteParam = ch1->getParameters().findById(SpeakerTables::kMuteId);
  meterParam = ch1->getParameters().findById(SpeakerTables::kMeterId);
  if (!muteParam || !meterParam) complete = false;

  attach(*ch1, new (std::nothrow) DummyComponent("limit", SpeakerTables::limiterTable, SpeakerTables::kLimiterRows),
         complete);
  attach(*ch1, new (std::nothrow) DummyComponent("eq", SpeakerTables::eqTable, SpeakerTables::kEqRows), complete);
  attach(*ch1, new (std::nothrow) DummyComponent("notch", SpeakerTables::notchTable, SpeakerTables::kNotchRows),
         complete);
  attach(*ch1, new (std::nothrow) DummyComponent("geq", SpeakerTables::geqTable, SpeakerTables::kGeqRows), complete);
}

SpeakerComponent::~SpeakerComponent() {
  if (currentInstance == this) currentInstance = nullptr;
}

SpeakerComponent* SpeakerComponent::instance() {
  if (!currentInstance) {
    currentInstance = new (std::nothrow) SpeakerComponent;
    // If the list refuses the speaker it is deleted at once, and the next call tries again.
    if (currentInstance && !Core::Portable::DeletableList::instance().add(currentInstance)) {
      delete currentInstance;
      currentInstance = nullptr;
    }
  }
  return currentInstance;
}

void SpeakerComponent::destroyInstance() {
  if (SpeakerComponent* speaker = currentInstance) {
    // Taken off the list before deletion, otherwise the list would delete it a second time at
    // exit.
    Core::Portable::DeletableList::instance().remove(speaker);
    delete speaker;  // the destructor clears the instance
  }
}

void SpeakerComponent::idle() {
  generateMeter();
  ServerRootComponent::idle();
}

void SpeakerComponent::paramChanged(Core::Portable::Parameter* parameter, int kind) {
  if (kind == Core::Portable::IParamObserver::kPerformEdit) return;
  ServerRootComponent::paramChanged(parameter, kind);
}

float SpeakerComponent::nextLevel() const {
  if (!muteParam || muteParam->getValue() == 1.f) return 0.f;
  // 15 random bits, whatever the width of this library's rand(): the level
  // stays between 0 and 0.1.
  const int r = std::rand() & 0x7FFF;
  // The factor is about 0.1 / 32767: a draw of 16384 gives roughly 0.05.
  return static_cast<float>(r) * 3.051851e-06f;
}

void SpeakerComponent::generateMeter() {
  if (clientCount() == 0 || !muteParam || !meterParam) return;
  // The level is a normalised position, not a value in the meter's unit; the packet below carries
  // what the parameter then holds.
  meterParam->setNormalized(nextLevel(), false);

  ZEL::MeterPacket packet;
  ZEL::MeterPacketCodec::buildSimulatorPacket(reinterpret_cast<unsigned char*>(&packet), getServerId(),
                                              meterParam->getNormalized());
  (void)getNetwork().sendMeter(&packet.header);  // the next level follows soon
}

}  // namespace Vemla
}  // namespace Korvalis
