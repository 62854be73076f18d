/*
 * Creates one shared set of parameter formatters and offers each to the given list. Variants of a
 * formatter are the same class built with other arguments under another name. The list is handed
 * plain pointers, which is why the objects are statics rather than locals.
 */
#include "params/formatters/unitformatters.h"

#include "base/formatters/formatterregistrylist.h"
#include "params/formatters/bpmformatter.h"
#include "params/formatters/countformatter.h"
#include "params/formatters/frequencyformatter.h"
#include "params/formatters/gaindbformatter.h"
#include "params/formatters/gainformatter.h"
#include "params/formatters/millisecondsformatter.h"
#include "params/formatters/panformatter.h"
#include "params/formatters/qualityformatter.h"
#include "params/formatters/ratioformatter.h"
#include "params/formatters/timeformatter.h"

// A later call builds nothing new and offers the same objects again.
bool UnitFormatters::registerAll(Core::FormatterRegistryList& list) {
  // Made once (thread-safe statics) and never destroyed before exit.
  static FrequencyFormatter freq("freq", false);
  static FrequencyFormatter freq0("freq.0", true);
  static QualityFormatter eqq("eqq");
  static GainFormatter gain("gain", 2, true);
  static GainFormatter gain0("gain.0", 0, true);
  static GainFormatter gain1("gain.1", 1, true);
  // The names ending in ".value" are built with showUnit false; their plain counterparts pass
  // true.
  static GainFormatter gain0Value("gain.0.value", 0, false);
  static GainFormatter gain1Value("gain.1.value", 1, false);
  static GainFormatter gainValue("gain.value", 2, false);
  static GainDbFormatter gainDb("gain.db", true);
  static GainDbFormatter gainDbValue("gain.db.value", false);
  static TimeFormatter time("time");
  static MillisecondsFormatter ms("ms", false);
  static MillisecondsFormatter msFine("ms.fine", true);
  static RatioFormatter ratio("ratio");
  static PanFormatter pan("pan", 0);
  static PanFormatter pan100("pan.100", 1);
  static BpmFormatter bpm("bpm", true);
  static BpmFormatter bpmValue("bpm.value", false);
  static CountFormatter count("count", 4);

  // A new formatter must be entered here as well as declared above, otherwise it is never offered
  // to the list.
  Core::Formatter* all[] = {&freq,       &freq0,     &eqq,    &gain,        &gain0,    &gain1, &gain0Value,
                            &gain1Value, &gainValue, &gainDb, &gainDbValue, &time,     &ms,    &msFine,
                            &ratio,      &pan,       &pan100, &bpm,         &bpmValue, &count};
  // One refusal makes the answer false but does not stop the loop, so the remaining formatters are
  // still offered.
  bool ok = true;
  for (Core::Formatter* f : all)
    if (!list.add(f)) ok = false;
  return ok;
}
