/*
 * Reads a speaker's mute, solo and limit parameters and paints them as small coloured marks. There
 * are two ways to a State: watch followed by getState, for a view that wants to hear of changes,
 * and stateOf, for a single look that registers nothing. Both go through paramsOf and stateFrom,
 * so they agree on what each mark means. The arrays keep the order mute, solo, limit throughout.
 */
#include "rooms/views/speakerstatemarks.h"

#include "core/object/object.h"
#include "core/text/cstring.h"
#include "dsp/curves/paramvalue.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/brush.h"
#include "platform/gui/graphics/font.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "speakers/components/speakercomponent.h"

namespace {

/// The parameters behind the marks, in the order of the State's fields.
void paramsOf(SpeakerComponent* speaker, IParameter* (&out)[3]) {
  // A null speaker yields three null parameters, so callers need no case of their own for it.
  out[0] = speaker ? speaker->getDeviceParams().inputMute : nullptr;
  out[1] = speaker ? speaker->findParameter(CString("solo")) : nullptr;
  out[2] = speaker ? speaker->findParameter(CString("limit")) : nullptr;
}

/// The state the parameters (mute, solo, limit; any may be null) hold.
SpeakerStateMarks::State stateFrom(IParameter* const (&params)[3], bool absent) {
  SpeakerStateMarks::State state;
  state.absent = absent;
  state.muted = ParamValue::isOn(params[0]);
  state.soloed = ParamValue::isOn(params[1]);
  state.limiting = ParamValue::isOn(params[2]);
  return state;
}

/// One mark: text on colour, from the left of area; the mark's right edge.
int32_t drawMark(IGraphics& g, const Rect& area, int32_t left, int32_t width, const char* text, uint32_t color,
                 uint32_t textColor) {
  // Integer division puts an odd spare pixel below the mark: in an area 14 high, (14 - 13) / 2 is
  // 0 and the mark sits at the top.
  const int32_t top = area.top + (area.getHeight() - SpeakerStateMarks::kMarkHeight) / 2;
  const Rect r{left, top, left + width, top + SpeakerStateMarks::kMarkHeight};
  g.fillRect(r, Brush(color));
  Font font;
  font.size = 8;
  font.style = Font::kBold;
  g.drawText(r, text, font, Brush(textColor), kAlignHCenter | kAlignVCenter);
  return r.right;
}

}  // namespace

SpeakerStateMarks::SpeakerStateMarks(IObserver* observer) : observer_(observer) {}

// The parameters may live on after this object, so the observer has to be taken off them here.
SpeakerStateMarks::~SpeakerStateMarks() { unwatch(); }

void SpeakerStateMarks::unwatch() {
  for (auto& p : params_) {
    // The observer is removed while the reference is still held, since dropping the reference
    // first could free the parameter.
    if (p && observer_) removeObserverOf(p.get(), observer_);
    p = nullptr;
  }
  watched_ = nullptr;
}

void SpeakerStateMarks::watch(SpeakerComponent* speaker) {
  IParameter* found[3];
  paramsOf(speaker, found);
  // The same parameters: the same speaker (a new speaker at an old one's
  // address has parameters of its own).
  if (speaker && speaker == watched_ && found[0] == params_[0].get() && found[1] == params_[1].get() &&
      found[2] == params_[2].get())
    return;
  // The old registrations go first, so a parameter found again is not observed twice.
  unwatch();
  watched_ = speaker;
  for (int i = 0; i < 3; ++i) {
    params_[i].assign(found[i]);
    if (found[i] && observer_) addObserverOf(found[i], observer_);
  }
}

SpeakerStateMarks::State SpeakerStateMarks::getState() const {
  IParameter* const held[3] = {params_[0].get(), params_[1].get(), params_[2].get()};
  // An empty watch, not the lack of parameters, is what counts as absent; a speaker without a
  // "solo" parameter is still present.
  return stateFrom(held, watched_ == nullptr);
}

SpeakerStateMarks::State SpeakerStateMarks::stateOf(SpeakerComponent* speaker) {
  IParameter* found[3];
  paramsOf(speaker, found);
  return stateFrom(found, speaker == nullptr);
}

void SpeakerStateMarks::draw(IGraphics& g, const Rect& area, const State& state) {
  constexpr uint32_t kLight = Color::make(0xFF, 0xFF, 0xFF);
  constexpr uint32_t kDark = Color::make(0x20, 0x20, 0x20);
  // Absence rules out the letters. The wide mark takes 2 * 15 + 3 + 15 = 48 pixels and is left out
  // altogether in a narrower area.
  if (state.absent) {
    constexpr int32_t kNotFoundWidth = 2 * kMarkWidth + kGap + kMarkWidth;
    if (area.getWidth() >= kNotFoundWidth)
      drawMark(g, area, area.left, kNotFoundWidth, "not found", kAbsentColor, kLight);
    return;
  }
  const struct {
    bool on;
    const char* text;
    uint32_t color;
    uint32_t textColor;
  } marks[] = {{state.muted, "M", kMuteColor, kLight},
               {state.soloed, "S", kSoloColor, kDark},
               {state.limiting, "L", kLimitColor, kLight}};
  int32_t left = area.left;
  for (const auto& mark : marks) {
    // A mark that is off takes no room, so the next one moves up. From left 4, all three stand at
    // 4, 22 and 40; with only "S" and "L" on, they stand at 4 and 22.
    if (!mark.on) continue;
    // The first mark that does not fit ends the row. In an area from 0 to 30, "M" ends at 15 and
    // the next would need 18 + 15 = 33.
    if (left + kMarkWidth > area.right) return;
    left = drawMark(g, area, left, kMarkWidth, mark.text, mark.color, mark.textColor) + kGap;
  }
}
