// links: speakers resources
// dict: json.dict
//
// A speaker's settings pasted from the clipboard: text that any program
// may have put there, read as JSON and, when it is a copy of settings,
// applied to a Dovrin speaker built from the shipped component model
// through the speaker settings filter.
//
// Input: the pasted text.
//
// Checked: text that is refused leaves every setting of the speaker as it
// was; the speaker's nickname and link id never change.

#include <string>

#include "fuzz/support/fuzztarget.h"
#include "fuzz/support/speakertree.h"
#include "speakers/components/dovrinspeakercomponent.h"
#include "speakers/components/qvspeakercomponent.h"
#include "speakers/components/speakersettingsfilter.h"

namespace {

DovrinSpeakerComponent* speaker = nullptr;  // lives as long as the process
std::string everything;                     // its whole state, unfiltered, as it starts

bool paste(UniversalComponent& component, const std::string& text, bool filtered) {
  return pasteState(component, text, filtered ? makeObject<SpeakerSettingsFilter>()->asUnknown() : nullptr);
}

std::string parameterText(const char* name) {
  String text;
  if (IParameter* p = speaker->findParameter(CString(name))) p->toString(text);
  char buffer[512];
  text.toCString(TextEncoding::UTF8, buffer, sizeof buffer);
  return buffer;
}

/// The settings snapshot of a speaker of class T as clipboard text.
template <class T>
std::string snapshotText(T& source) {
  auto item = makeObject<ClipboardItem>();
  item->setFilter(makeObject<SpeakerSettingsFilter>()->asUnknown());
  if (!item->copyFromComponent(source)) std::abort();
  return clipboardText(*item);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (speaker) return 0;
  startSpeakerLibraries();
  speaker = new DovrinSpeakerComponent(String("DovrinSpeaker"));
  (void)speaker->initialize(nullptr);
  speaker->findParameter(CString("nickname"))->fromString(String("Stage left"), false);
  speaker->findParameter(CString("ctrl_id"))->fromString(String("LINK-1"), false);
  pumpSignals();
  everything = wholeState(*speaker);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool applied = paste(*speaker, text, true);
  pumpSignals();
  if (!applied) FUZZ_CHECK(wholeState(*speaker) == everything);
  FUZZ_CHECK(parameterText("nickname") == "Stage left");
  FUZZ_CHECK(parameterText("ctrl_id") == "LINK-1");
  // Back to where every input starts.
  if (applied && !paste(*speaker, everything, false)) std::abort();
  pumpSignals();
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  (void)LLVMFuzzerInitialize(nullptr, nullptr);
  auto source = makeObject<DovrinSpeakerComponent>(String("DovrinSpeaker"));
  (void)source->initialize(nullptr);
  source->findParameterByPath(CString("line/ch1/delay"))->setValue(Variant(12.5), false);
  source->findParameterByPath(CString("line/ch1/volume"))->setValue(Variant(-6.0), false);
  auto qv = makeObject<QVSpeakerComponent>();
  (void)qv->initialize(nullptr);
  const std::string dovrin = snapshotText(*source);
  const std::string other = snapshotText(*qv);
  pumpSignals();
  return {{"dovrin-settings", dovrin},
          {"qv-settings", other},
          {"partial", "{\"contour\": 2, \"line\": {\"ch1\": {\"delay\": 800.5, \"nickname\": \"x\"}}}"},
          {"not-settings", "{\"line\": {\"ch1\": [1, 2, null]}}"}};
}
