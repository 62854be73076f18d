// links: rooms resources
// dict: json.dict
//
// A preset file as the inspectors load it: a file in the user's presets
// folder, which anything may have written or damaged, read through the
// preset list's bounded reader and applied to a Dovrin speaker built from
// the shipped component model through the preset content filter.
//
// Input: the file's bytes.
//
// Checked: a file that is refused leaves every setting of the speaker as it
// was; the output section, its link switches, the amplifier levels, the
// contours and the link id never change, whatever the file holds; reading
// the file's origin and counting the settings it lacks change nothing.

#include <string>

#include "fuzz/support/fuzztarget.h"
#include "fuzz/support/speakertree.h"
#include "persistence/archives/jsonarchive.h"
#include "rooms/presets/presetcontentfilter.h"
#include "rooms/presets/presetlistmodel.h"
#include "rooms/roomslibrary.h"
#include "speakers/components/dovrinspeakercomponent.h"

namespace {

DovrinSpeakerComponent* speaker = nullptr;  // lives as long as the process
PresetListModel* presets = nullptr;         // likewise
std::string everything;                     // the speaker's whole state, unfiltered, as it starts
std::string deviceOwn;                      // what no preset may touch, as it starts

/// The values of the output section, its link switches, the amplifier
/// levels, the contours and the link id.
std::string ownSettings() {
  std::string out = wholeState(*static_cast<UniversalComponent*>(speaker->findChildComponent(String("output"))));
  const char* const paths[] = {
      "ctrl_id",    "contour",   "contourname", "line/ch1/amplevel1", "line/ch1/amplevel6", "line/ch1/contourvolume",
      "linkCh_1_2", "linkCh_3_4"};
  for (const char* path : paths) {
    String text;
    if (IParameter* p = speaker->findParameterByPath(CString(path))) p->toString(text);
    char buffer[512];
    text.toCString(TextEncoding::UTF8, buffer, sizeof buffer);
    out += std::string("|") + path + "=" + buffer;
  }
  return out;
}

std::string presetOf(DovrinSpeakerComponent& source) {
  auto stream = makeObject<MemoryStreamObject>();
  JsonArchive archive(stream.get());
  auto context = makeObject<Attributes>();
  context->setObject(CString("filter"), makeObject<PresetContentFilter>().get(), IAttributeList::kShare);
  archive.setContext(context.get());
  if (!archive.saveObject(CString(), source)) std::abort();
  return std::string(static_cast<const char*>(stream->getData()), static_cast<size_t>(stream->getLength()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (speaker) return 0;
  startSpeakerLibraries(&RoomsLibrary::registerLibrary);
  speaker = new DovrinSpeakerComponent(String("DovrinSpeaker"));
  (void)speaker->initialize(nullptr);
  speaker->findParameter(CString("ctrl_id"))->fromString(String("LINK-1"), false);
  speaker->findParameterByPath(CString("line/ch1/amplevel1"))->setValue(Variant(-4.0), false);
  speaker->findParameterByPath(CString("output/ch1/volume"))->setValue(Variant(-3.0), false);
  presets = new PresetListModel;
  presets->setup(String("spk"), Url(), makeObject<PresetContentFilter>().get());
  pumpSignals();
  everything = wholeState(*speaker);
  deviceOwn = ownSettings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // What the inspector reads before it loads: the origin, and for another
  // family's preset how many settings it lacks.
  auto document = makeObject<Attributes>();
  if (PresetListModel::parseDocument(reinterpret_cast<const char*>(data), size, *document)) {
    String family, model;
    PresetListModel::getOrigin(*document, family, model);
    FUZZ_CHECK(family.length() <= PresetListModel::kMaxOriginLength);
    FUZZ_CHECK(model.length() <= PresetListModel::kMaxOriginLength);
    FUZZ_CHECK(presets->countLacking(*speaker, *document) >= 0);
    pumpSignals();
    FUZZ_CHECK(wholeState(*speaker) == everything);  // counting changes nothing
  }
  const bool applied = presets->applyPreset(*speaker, reinterpret_cast<const char*>(data), size);
  pumpSignals();
  if (!applied) FUZZ_CHECK(wholeState(*speaker) == everything);
  FUZZ_CHECK(ownSettings() == deviceOwn);
  // Back to where every input starts.
  if (applied && !pasteState(*speaker, everything)) std::abort();
  pumpSignals();
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  (void)LLVMFuzzerInitialize(nullptr, nullptr);
  auto source = makeObject<DovrinSpeakerComponent>(String("DovrinSpeaker"));
  (void)source->initialize(nullptr);
  source->findParameterByPath(CString("line/ch1/eq/eqgain1"))->setValue(Variant(4.5), false);
  source->findParameterByPath(CString("line/ch1/volume"))->setValue(Variant(-6.0), false);
  const std::string preset = presetOf(*source);
  pumpSignals();
  std::string withOrigin = preset;
  withOrigin.insert(withOrigin.find('{') + 1, "\"__family\": \"DovrinSpeaker\", \"__model\": \"K6-12\", ");
  return {{"speaker-preset", preset},
          {"own-family", withOrigin},
          {"older-preset", "{\"line\": {\"ch1\": {\"eq\": {\"eqgain1\": 2.5}}}}"},
          {"device-own",
           "{\"ctrl_id\": \"X\", \"output\": {\"ch1\": {\"volume\": 5}}, \"line\": {\"ch1\": "
           "{\"amplevel1\": 3, \"contourvolume\": 1}}}"},
          {"not-a-preset", "[{\"line\": 1}, null]"},
          {"other-family",
           "{\"__family\": \"Speaker\", \"__model\": \"QV410\", \"line\": {\"ch1\": "
           "{\"volume\": -6, \"eq\": {\"eqgain1\": 4.5}}}}"},
          {"odd-origin", "{\"__family\": 7, \"__model\": [\"QV410\"], \"line\": {\"__family\": {}}}"}};
}
