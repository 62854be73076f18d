/*
 * Builds a speaker's tree from a template, binds its parameters by tag and spreads incoming meter
 * packets over the meter holders. bindParameters() has to run before packets can reach the
 * reduction meters, since these take their range from parameters held in device_. A change of a
 * channel link switch comes in through notify(), which hands it to linkOutputChannels(); the
 * resulting handlers live in the tree as children named after their switch. The properties and the
 * context menu are worked out at each call from the speaker's ids and the link and room services,
 * either of which may be absent.
 */
#include "speakers/components/dovrinspeakercomponent.h"

#include <cstdlib>
#include <cstring>

#include "core/object/translatedstring.h"
#include "core/signals/message.h"
#include "core/values/variant.h"
#include "params/components/commandtarget.h"
#include "params/parameters/ialiasparam.h"
#include "platform/gui/menus/imenu.h"
#include "platform/system/kernel/systemclock.h"
#include "protocol/protocolrecords.h"
#include "remote/builder/componentbuilder.h"
#include "speakers/components/speakercommands.h"
#include "speakers/components/speakerfamilybinding.h"
#include "speakers/components/speakerlinkservices.h"
#include "speakers/components/speakerroomservices.h"

using namespace Korvalis::ZEL;

DEFINE_CLASS(DovrinSpeakerComponent, SpeakerComponent, "DovrinSpeakerComponent");

namespace {

// Values are matched to fields by position alone; the inline labels have to be kept in step with
// SpeakerFamilyTags by hand.
constexpr SpeakerFamilyTags kDovrinTags{/*selection*/ 10,   /*nickname*/ 20,  /*fahrenheit*/ 23,
                                        /*celsius*/ 24,
                                        /*optionCard*/ 39,  /*limiterOn*/ 32, /*currentNetwork*/ 30,
                                        /*networkList*/ 27, /*comments*/ 21};

// The titles of the context menu's entries: their command names, translated.
const char* const kMenuScope = "Speaker";
// Each key serves twice: it is looked up for the visible title and passed to the menu as the
// command name, so it must equal a name in SpeakerCommands::kCommands.
const TranslatedString kMuteTitle(kMenuScope, "Mute Speaker");
const TranslatedString kSoloTitle(kMenuScope, "Solo Speaker");
const TranslatedString kSelectSlaveTitle(kMenuScope, "Select Slave");
const TranslatedString kAddSlaveTitle(kMenuScope, "Add Slave");
const TranslatedString kDissolveTitle(kMenuScope, "Dissolve Group");
const TranslatedString kUnslaveTitle(kMenuScope, "Unslave");

}  // namespace

DovrinSpeakerComponent::DovrinSpeakerComponent() : DovrinSpeakerComponent(String("DovrinK7Speaker")) {}

DovrinSpeakerComponent::DovrinSpeakerComponent(const String& name) : SpeakerComponent(name) {
  // The component's name is also the template's name. The result of the build is dropped, so
  // construction completes even when the build reports a failure.
  const CString templateName(name, TextEncoding::UTF8);
  (void)ComponentBuilder::buildFromTemplate(this, templateName.str(), &RemoteComponent::kClassInfo);
}

DovrinSpeakerComponent::~DovrinSpeakerComponent() {
  for (int32_t tag = kFirstChannelLinkTag; tag <= kLastChannelLinkTag; ++tag)
    if (IParameter* p = getParams().findParameterByTag(tag))
      if (ObjectNode* link = findChild(String(p->getName().str()))) {
        // This release gives back the reference that linkOutputChannels() detached into the tree.
        // The handlers go first, while the base part and the output channels they link are still
        // there.
        if (removeChild(link)) link->release();
      }
}

void DovrinSpeakerComponent::bindParameters() {
  SpeakerFamilyBinding::bindCommon(*this, device_, kDovrinTags, true);
  if (device_.networkList) observe(device_.networkList);
  // Covers the four switches whose changes notify() turns into links; a tag the template does not
  // provide is skipped.
  for (int32_t tag = kFirstChannelLinkTag; tag <= kLastChannelLinkTag; ++tag)
    if (IParameter* p = getParams().findParameterByTag(tag)) p->setFlag(ParamFlags::kNotifyController, true);
  observe(getParams().lookup("ctrl_id"));
  SpeakerLinkServices* links = SpeakerLinkServices::get();
  for (const char* link : kLinkNames) {
    if (links) links->addLinkName(CString(link));
    // Numbering starts at 1, so "meter" yields "meter1" to "meter5". The aliases are added even
    // when there is no link service to register the name with.
    for (int32_t i = 1; i <= kLinkAliasCount; ++i) {
      CString name(link);
      name.appendFormatted("%d", i);
      (void)getParams().addAlias(name, 0);
    }
  }
}

bool DovrinSpeakerComponent::getProperty(Variant& value, const CString& name) {
  if (name == "family") {
    value = Variant(String("RQ"));
    return true;
  }
  // 15 is the length of the prefix. "hasGroupSpeaker3" is true when the link has at least three
  // members; the bare prefix parses as 0 and gives false.
  if (std::strncmp(name.str(), "hasGroupSpeaker", 15) == 0) {
    // The rest of the name is a member position, counted from 1.
    const int64_t position = std::strtoll(name.str() + 15, nullptr, 10);
    const SpeakerLinkServices* links = SpeakerLinkServices::get();
    value = Variant(links && position >= 1 && position <= links->countLinkMembers(this));
    return true;
  }
  if (name == "orphanedSlave") {
    const SpeakerLinkServices* links = SpeakerLinkServices::get();
    // A speaker with a control id but no link service counts as orphaned, because no master can be
    // found for it.
    value = Variant(!getControlId().isEmpty() && !(links && links->hasLinkMaster(this)));
    return true;
  }
  if (name == "validPersistentID") {
    // Only a match at the very start makes the id invalid; the same text further in does not.
    value = Variant(getId().find(String("00:00:00")) != 0);
    return true;
  }
  return SpeakerComponent::getProperty(value, name);
}

tresult DovrinSpeakerComponent::appendContextMenu(IMenu* menu) {
  if (!menu) return kInvalidArgument;
  // Every entry runs on this speaker, whatever else handles the category.
  auto target = adoptReference(new CommandTarget(static_cast<ICommandHandler*>(this)));
  auto add = [&](const TranslatedString& entry) {
    menu->addHandledCommandItem(std::u16string(entry.getText().data()), SpeakerCommands::kCategory, entry.getKey(),
                                target.get());
  };
  menu->addSeparator();
  add(kMuteTitle);
  SpeakerRoomServices* rooms = SpeakerRoomServices::get();
  if (rooms && rooms->holdsSpeaker(this)) {
    // The separator belongs to the condition, so a speaker outside a room does not get an empty
    // section.
    menu->addSeparator();
    add(kSoloTitle);
  }
  menu->addSeparator();
  add(kSelectSlaveTitle);
  SpeakerLinkServices* links = SpeakerLinkServices::get();
  if (links && links->getPendingSlave()) add(kAddSlaveTitle);
  // A speaker leads its link group when its link id is its own id; an empty
  // link id links nothing, even for a speaker without an id.
  const String linkId = getControlId();
  if (!linkId.isEmpty() && linkId == getId()) add(kDissolveTitle);
  // Without a link service no master can be confirmed, so the entry is offered.
  if (!links || !links->hasLinkMaster(this)) add(kUnslaveTitle);
  return kResultOk;
}

void DovrinSpeakerComponent::notify(ISubject* subject, IMessage& message) {
  SpeakerComponent::notify(subject, message);
  if (!messageHasId(message, Signals::kChanged) || !subject) return;
  auto p = ObjectReference<IParameter>::adopt(queryInterfaceOf<IParameter>(subject));
  // The tag alone is not enough: a parameter of another component may carry the same number. Only
  // the speaker's own parameter under that tag is a link switch.
  if (p && p->getTag() >= kFirstChannelLinkTag && p->getTag() <= kLastChannelLinkTag &&
      getParams().findParameterByTag(p->getTag()) == p.get())
    linkOutputChannels(p.get());
}

double DovrinSpeakerComponent::mainMeterPosition(double level) {
  // The main meter reads 6 dB above the level a device reports.
  MeterDisplayModel* model = getMeterModel(SpeakerMeters::kMainModel, true);
  return model ? SpeakerMeters::modelPosition(*model, SpeakerMeters::levelToDb(level) + 6.0) : 0.0;
}

void DovrinSpeakerComponent::applyMeterPacket(const MeterPacket& packet) {
  SpeakerMeters& meters = getMeters();
  float values[SpeakerMeters::kMaxValues];
  int32_t count = 0;
  if (!meters.readValues(packet, values, count)) return;
  const int64_t now = SystemClock::now();
  const int32_t outputs = getOutputCount();
  const uint32_t kind = packet.meterKind;
  for (int32_t g = 0; g < packet.groupCount; ++g) {
    const MeterGroup& group = packet.groups[g];
    for (int32_t i = 0; i < group.valueCount; ++i) {
      const int32_t index = group.firstValue + i;
      // A group may claim more values than the packet delivered. With firstValue 6, valueCount 4
      // and count 8, values 6 and 7 are used and the rest of the group is dropped.
      if (index >= count) break;
      const double dB = SpeakerMeters::levelToDb(values[index]);
      if (kind == SpeakerFamilyBinding::kLevel) {
        if (group.id == 0) {
          feedMainMeter(values[index], now);
        } else if (group.id == 9) {
          // The first value of group 9 feeds two meters, the compressor level and the first
          // developer meter; the second value feeds only the second developer meter.
          if (i == 0)
            if (MeterDisplayModel* model = getMeterModel(SpeakerMeters::kCompressorLevelModel, false))
              meters.feedHolder(SpeakerMeters::kCompressorLevelHolder, SpeakerMeters::modelPosition(*model, dB), now);
          if (i < 2)
            if (MeterDisplayModel* model = getMeterModel(SpeakerMeters::kDeveloperModel, false))
              meters.feedHolder(SpeakerMeters::kDeveloperMeterHolder + i, SpeakerMeters::modelPosition(*model, dB),
                                now);
        } else if (group.id == 4 && outputs > 0) {
          // The values come as two runs of one value per output. With 4 outputs, i = 5 gives
          // channel 1 and j = 1, hence holder offset 1 * 2 + 1 = 3. A third run or a channel
          // beyond kMaxOutputs is skipped, and the test for outputs > 0 above keeps the division
          // valid.
          const int32_t channel = i % outputs;
          const int32_t j = i / outputs;
          if (j > 1 || channel >= kMaxOutputs) continue;
          if (MeterDisplayModel* model = getMeterModel(SpeakerMeters::kOutputModel + channel, false))
            meters.feedHolder(SpeakerMeters::kOutputMeterHolder + channel * 2 + j,
                              SpeakerMeters::modelPosition(*model, dB), now);
        }
      } else if (kind == SpeakerFamilyBinding::kReduction) {
        // Group id and position play no part for this kind: each value goes to the one compressor
        // holder, scaled by the range of the bound parameter.
        if (IParameter* reference = device_.compressorReduction)
          meters.feedHolder(SpeakerMeters::kCompressorReductionHolder,
                            SpeakerFamilyBinding::rangePosition(*reference, dB, false), now);
      } else if (kind == SpeakerFamilyBinding::kPeakReduction || kind == SpeakerFamilyBinding::kRmsReduction) {
        // Must come before the lookups below, which use i as the output index into the device_
        // arrays. Here too the group id is not looked at.
        if (i >= kMaxOutputs) continue;
        const bool peak = kind == SpeakerFamilyBinding::kPeakReduction;
        IParameter* reference = peak ? device_.outputPeakReduction[i] : device_.outputRmsReduction[i];
        if (!reference) continue;
        meters.feedHolder(
            (peak ? SpeakerMeters::kOutputPeakReductionHolder : SpeakerMeters::kOutputRmsReductionHolder) + i,
            SpeakerFamilyBinding::rangePosition(*reference, dB, peak), now);
      }
    }
  }
}
