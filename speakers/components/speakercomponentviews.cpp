// The views a speaker makes by name.

#include <cstdio>
#include <cstring>

#include "appshell/views/usercontrol.h"
#include "dsp/crossover/icrossovercurvesource.h"
#include "dsp/displays/xoverdisplay.h"
#include "dsp/meters/meterdisplaymodel.h"
#include "dsp/meterviews/levelmeterdisplay.h"
#include "dsp/meterviews/levelmeterscale.h"
#include "speakers/components/speakercomponent.h"

namespace {

/// The output a "MeterDisplay$ch" name selects from its last character
/// ('1' .. outputs), or -1: any other ending would index past the outputs.
int32_t outputOfName(const CString& name, int32_t outputs) {
  // The digit counts from 1 and the result from 0: "MeterDisplay2" gives 1 with four outputs, but
  // -1 with a single one. One digit reaches nine outputs at most.
  const char* text = name.str();
  const size_t length = std::strlen(text);
  if (length == 0) return -1;
  const char last = text[length - 1];
  if (last < '1' || last > '9') return -1;
  const int32_t output = last - '1';
  return output < outputs ? output : -1;
}

IUnknown* meterView(MeterDisplayModel* model, const Rect& bounds) {
  if (!model) return nullptr;
  return UserControl::handOverNativeView(new (std::nothrow) LevelMeterDisplay(model, bounds));
}

/// The crossover source of the component at path below speaker, when it
/// offers one (lent).
ICrossoverCurveSource* crossoverAt(const SpeakerComponent& speaker, const char* path) {
  auto* component = unknownCast<UniversalComponent>(speaker.findByPath(String(path)));
  // The reference from the query ends with this statement, so the caller gets a bare pointer and
  // must not outlive the component with it.
  return component ? queryReference<ICrossoverCurveSource>(component->asUnknown()).get() : nullptr;
}

}  // namespace

// Names containing "MeterDisplay" are settled entirely in the first block and never reach the
// later tests. An unknown name yields null.
IUnknown* SpeakerComponent::createView(const CString& name, const Variant&, const Rect& bounds) {
  if (std::strstr(name.str(), "MeterDisplay")) {
    // The two fixed names come before the digit is parsed, since "DevMeterDisplay" ends in no
    // digit and would be turned away there.
    if (name == kMeterView) return meterView(getMeterModel(SpeakerMeters::kMainModel, true), bounds);
    if (name == "DevMeterDisplay") return meterView(getMeterModel(SpeakerMeters::kDeveloperModel, true), bounds);
    const int32_t output = outputOfName(name, getOutputCount());
    return output < 0 ? nullptr : meterView(getMeterModel(SpeakerMeters::kOutputModel + output, true), bounds);
  }
  // With create false the scale picks up the main model if it was already made, but does not cause
  // one to be made.
  if (name == "MeterScale")
    return UserControl::handOverNativeView(
        new (std::nothrow) LevelMeterScale(getMeterModel(SpeakerMeters::kMainModel, false), bounds));
  if (name == "CompLevelMeter") return meterView(getMeterModel(SpeakerMeters::kCompressorLevelModel, true), bounds);

  char path[32];
  XOverDisplay* display = nullptr;
  if (name == kCrossoverView) {
    display = new (std::nothrow) XOverDisplay(bounds);
    // Channels in the path count from 1. The test of display ends the loop at once when the
    // allocation failed.
    for (int32_t output = 1; display && output <= getOutputCount(); ++output) {
      std::snprintf(path, sizeof path, "output/ch%d/xover", static_cast<int>(output));
      display->addSource(crossoverAt(*this, path));
    }
  } else if (name == "FilterDisplayIn") {
    display = new (std::nothrow) XOverDisplay(bounds);
    if (display) display->addSource(crossoverAt(*this, "line/ch1/inputfilters"));
  } else if (std::strncmp(name.str(), "FilterDisplayOut", 16) == 0) {
    display = new (std::nothrow) XOverDisplay(bounds);
    const char* text = name.str();
    // The last character of the name goes straight into the path: "FilterDisplayOut2" looks up
    // "output/ch2/xover".
    std::snprintf(path, sizeof path, "output/ch%c/xover", text[std::strlen(text) - 1]);
    if (display) display->addSource(crossoverAt(*this, path));
  }
  return display ? UserControl::handOverNativeView(display) : nullptr;
}
