/*
 * Makes the formatters for levels, MIDI, music, numbers and times available by name through a
 * constant table of creator functions. registerFormatters passes each record to
 * FormatterFactory::add and builds no formatter itself. When a record's function pointer is called
 * with that record, it constructs the class fixed by its template arguments, gives it the record's
 * name and returns it through asFormatter. The table is the only data kept here.
 */
#include "dsp/formatters/mediaformatters.h"

#include <new>

#include "core/formatters/formatterfactory.h"
#include "dsp/formatters/levels/mediadbformatter.h"
#include "dsp/formatters/levels/mediagainformatter.h"
#include "dsp/formatters/levels/medialufsformatter.h"
#include "dsp/formatters/levels/mediaratioformatter.h"
#include "dsp/formatters/levels/mediastereopanformatter.h"
#include "dsp/formatters/midi/mediacontrollerclassformatter.h"
#include "dsp/formatters/midi/mediacontrollervalueformatter.h"
#include "dsp/formatters/midi/mediamidichannelformatter.h"
#include "dsp/formatters/midi/mediamidicontrollernameformatter.h"
#include "dsp/formatters/midi/mediamidicontrollernumberformatter.h"
#include "dsp/formatters/midi/mediamidipanformatter.h"
#include "dsp/formatters/midi/mediamidistatusformatter.h"
#include "dsp/formatters/midi/mediamidivalueformatter.h"
#include "dsp/formatters/midi/mediamidivolumeformatter.h"
#include "dsp/formatters/midi/mediapitchbendvalueformatter.h"
#include "dsp/formatters/music/mediamusickeyformatter.h"
#include "dsp/formatters/music/mediamusiclengthformatter.h"
#include "dsp/formatters/music/mediamusicmidivelocityformatter.h"
#include "dsp/formatters/music/mediamusicnoteformatter.h"
#include "dsp/formatters/music/mediamusicpadformatter.h"
#include "dsp/formatters/music/mediamusicvelocityformatter.h"
#include "dsp/formatters/music/mediapitchcentsformatter.h"
#include "dsp/formatters/music/mediapitchcentssemitonesformatter.h"
#include "dsp/formatters/numbers/mediabitdepthformatter.h"
#include "dsp/formatters/numbers/mediachannelsformatter.h"
#include "dsp/formatters/numbers/mediahexvalueformatter.h"
#include "dsp/formatters/numbers/medianumberformatter.h"
#include "dsp/formatters/time/mediabpmformatter.h"
#include "dsp/formatters/time/medialatencyformatter.h"
#include "dsp/formatters/time/mediamillisecondsformatter.h"
#include "dsp/formatters/time/mediasamplerateformatter.h"
#include "dsp/formatters/time/mediasecondsformatter.h"
#include "dsp/formatters/time/mediatempoformatter.h"

namespace {

// Serves classes whose constructor takes the name alone. Each instantiation is a separate plain
// function with the same signature, which lets one table hold creators for unrelated classes.
template <class T>
IFormatter* create(const FormatterFactory& record) {
  // The formatter only borrows the name. The names in kRecords are string literals, so they
  // outlive every formatter made from these records.
  T* formatter = new (std::nothrow) T(record.name);
  // The nothrow new gives null when memory runs out. The test avoids calling asFormatter on that
  // null, and the caller of the creator receives null instead.
  return formatter ? formatter->asFormatter() : nullptr;
}

/// The members that differ only by their unit text share a class.
template <class T, bool showUnit>
IFormatter* create(const FormatterFactory& record) {
  // The flag is part of the function's type arguments because a record has no field for it. Thus a
  // gain of 2 prints "+6.0" from the creator of "Media.Gain" and "+6.0 dB" from that of
  // "Media.GainDB".
  T* formatter = new (std::nothrow) T(record.name, showUnit);
  return formatter ? formatter->asFormatter() : nullptr;
}

// Each row ties a class to the name it is registered under. The template arguments choose the
// overload: a class alone takes the first, a class with a flag the second, so MediaGainFormatter,
// whose constructor requires showUnit, must be listed with true or false. A new formatter needs
// its include above and a row here.
const FormatterFactory kRecords[] = {
    {&create<MediaHexValueFormatter>, "Media.HexValue"},
    {&create<MediaSampleRateFormatter>, "Media.SampleRate"},
    {&create<MediaSecondsFormatter>, "Media.Seconds"},
    {&create<MediaMillisecondsFormatter>, "Media.Milliseconds"},
    {&create<MediaLatencyFormatter>, "Media.Latency"},
    {&create<MediaBpmFormatter, true>, "Media.BPM"},
    {&create<MediaBpmFormatter, false>, "Media.BPMValue"},
    {&create<MediaTempoFormatter, true>, "Media.Tempo"},
    {&create<MediaTempoFormatter, false>, "Media.TempoValue"},
    {&create<MediaBitDepthFormatter>, "Media.BitDepth"},
    {&create<MediaChannelsFormatter>, "Media.Channels"},
    {&create<MediaGainFormatter, false>, "Media.Gain"},
    {&create<MediaGainFormatter, true>, "Media.GainDB"},
    {&create<MediaDbFormatter>, "Media.DB"},
    {&create<MediaLufsFormatter>, "Media.LUFS"},
    {&create<MediaRatioFormatter>, "Media.Ratio"},
    {&create<MediaStereoPanFormatter>, "Media.StereoPan"},
    {&create<MediaNumberFormatter>, "Media.Number"},
    {&create<MediaMusicNoteFormatter>, "Media.MusicNote"},
    {&create<MediaMusicPadFormatter>, "Media.MusicPad"},
    {&create<MediaMusicKeyFormatter>, "Media.MusicKey"},
    {&create<MediaMusicVelocityFormatter>, "Media.MusicVelocity"},
    {&create<MediaMusicMidiVelocityFormatter>, "Media.MusicMIDIVelocity"},
    {&create<MediaMusicLengthFormatter>, "Media.MusicLength"},
    {&create<MediaMidiValueFormatter>, "Media.MidiValue"},
    {&create<MediaMidiVolumeFormatter>, "Media.MidiVolume"},
    {&create<MediaMidiPanFormatter>, "Media.MidiPan"},
    {&create<MediaMidiChannelFormatter>, "Media.MidiChannel"},
    {&create<MediaMidiStatusFormatter>, "Media.MidiStatus"},
    {&create<MediaMidiControllerNameFormatter>, "Media.MidiControllerName"},
    {&create<MediaMidiControllerNumberFormatter>, "Media.MidiControllerNumber"},
    {&create<MediaControllerClassFormatter>, "Media.ControllerClass"},
    {&create<MediaControllerValueFormatter>, "Media.ControllerValue"},
    {&create<MediaPitchBendValueFormatter>, "Media.PitchBendValue"},
    {&create<MediaPitchCentsSemitonesFormatter>, "Media.PitchCents.Semitones"},
    {&create<MediaPitchCentsFormatter>, "Media.PitchCents"},
};

}  // namespace

// Records are added in table order. Each call passes on the whole table again, as no state here
// remembers an earlier one.
void MediaFormatters::registerFormatters() {
  for (const FormatterFactory& record : kRecords) FormatterFactory::add(record);
}
