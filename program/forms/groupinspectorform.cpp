/*
 * Builds the group settings window by finding the room, making a FormPanel and placing controls on
 * it in two columns. The static Rect functions hold the whole layout and derive from one another,
 * so moving the EQ curve also moves the marks row, the band table and the dynamics curve. Each
 * control works on a parameter or block of the room's GroupSettingsComponent, and nothing is kept
 * here once make returns. The native view owns the panel, and the caller owns the native view.
 */
#include "program/forms/groupinspectorform.h"

#include <iterator>
#include <string>

#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "dsp/curves/curveviewmaker.h"
#include "platform/gui/views/nativeview.h"
#include "program/forms/eqbandtable.h"
#include "program/forms/formpanel.h"
#include "program/forms/groupnamecontrol.h"
#include "program/forms/paramcontrolview.h"
#include "program/forms/presetpanelview.h"
#include "rooms/files/venuemanager.h"
#include "rooms/inspectors/groupinspector.h"
#include "rooms/model/speakerroom.h"
#include "rooms/model/venue.h"
#include "speakers/groups/groupsettingscomponent.h"

namespace {

struct Setting {
  const char* path;  ///< below the group; a plain name is one of its own
  const char* title;
};

// What a person tunes for a whole group; the device-only and developer
// settings stay with the single speakers.
constexpr Setting kSettings[] = {
    {"nickname", "Name"},
    {"contour", "Contour"},
    {"line/ch1/volume", "Volume"},
    {"line/ch1/mute", "Mute"},
    {"line/ch1/delay", "Delay"},
    {"line/ch1/polarity", "Polarity"},
    {"remote_peq_on", "EQ"},
    {"remote_comp_on", "Compressor"},
    {"remote_hpf_on", "High-pass filter"},
    {"line/ch1/hpf/hpfreq", "High-pass frequency"},
    {"remote_lpf_on", "Low-pass filter"},
    {"line/ch1/limit/limiteron", "Limiter"},
    {"line/ch1/limit/threshold", "Limiter threshold"},
};

// 32 for the head line, 18 for a caption and 8 of space put the first row and the EQ curve at 58.
constexpr int32_t kTop = FormPanel::kHeadHeight + FormPanel::kCaptionHeight + 8;
constexpr int32_t kRowsLeft = 12;
constexpr int32_t kRowsWidth = 360;
constexpr int32_t kRowStep = ParamControlView::kHeight + 4;

// A path with a slash, such as "line/ch1/volume", is looked up through the blocks below the group;
// a plain name such as "contour" is asked of the group itself.
IParameter* settingOf(GroupSettingsComponent& group, const char* path) {
  return std::string(path).find('/') == std::string::npos ? group.findParameter(CString(path))
                                                          : group.findParameterByPath(CString(path));
}

// A null component gives a null view, which FormPanel::place turns into a captioned "not
// available" box, so callers need no check of their own.
IUnknown* viewOf(UniversalComponent* component, const char* name, const Rect& bounds) {
  return component ? component->createView(CString(name), Variant(), bounds) : nullptr;
}

}  // namespace

std::string GroupInspectorForm::headFor(SpeakerRoom* room) {
  if (!room) return "Group settings - no room is active";
  return kHeadPrefix + toUtf8(room->getTitle());
}

// Left is 12 + 360 + 16 = 388 and right is 1000 - 12 = 988, so the curve is 600 wide and runs from
// 58 to 268.
Rect GroupInspectorForm::eqRect() {
  constexpr int32_t left = kRowsLeft + kRowsWidth + 16;
  return Rect{left, kTop, kWidth - 12, kTop + 210};
}

Rect GroupInspectorForm::bandTableRect() {
  const int32_t top = marksRect().bottom + 8 + FormPanel::kCaptionHeight;
  const int32_t left = eqRect().left;
  return Rect{left, top, left + EqBandTable::kWidth, top + EqBandTable::kHeight};
}

// Takes the width the band table leaves: 988 - (388 + table width + 16), that is 584 less the
// table's width. A table of 584 or wider would leave no room for the curve.
Rect GroupInspectorForm::dynamicsRect() {
  const Rect bands = bandTableRect();
  return Rect{bands.right + 16, bands.top, eqRect().right, bands.top + 190};
}

Rect GroupInspectorForm::marksRect() {
  const Rect eq = eqRect();
  return Rect{eq.left, eq.bottom + 4, eq.right, eq.bottom + 4 + ParamControlView::kHeight};
}

Rect GroupInspectorForm::rowRect(int32_t index) {
  const int32_t top = kTop + index * kRowStep;
  return Rect{kRowsLeft, top, kRowsLeft + kRowsWidth, top + ParamControlView::kHeight};
}

// Counts every entry of kSettings, also those a group lacks, so skipped rows leave a gap above the
// panel but do not move it. With 13 entries the bottom is 216 + 13 * kRowStep, which stays within
// the height of 620 only for a step of 31 or less. Check this when adding a setting.
Rect GroupInspectorForm::presetRect() {
  const int32_t top = rowRect(static_cast<int32_t>(std::size(kSettings))).top + 8;
  return Rect{kRowsLeft, top, kRowsLeft + kRowsWidth, top + 150};
}

// The room is the one given, else the inspected one, else the active room of the active venue. A
// room without group settings is treated as no room: the panel then carries only its head line.
NativeView* GroupInspectorForm::make(SpeakerRoom* room) {
  GroupInspector* inspector = GroupInspector::peekInstance();
  if (!room && inspector) room = inspector->getInspectedRoom();
  if (!room && inspector) {
    // A venue whose first room was never switched to has not told the
    // inspector yet: its active room is the one the person sees.
    VenueManager* manager = VenueManager::peekInstance();
    Venue* venue = manager ? manager->getActiveVenue() : nullptr;
    room = venue ? venue->getActiveRoom() : nullptr;
    // Tells the inspector about the room found this way, since the preset panel below is given the
    // inspector along with this room's group.
    if (room) inspector->setInspectedRoom(room);
  }
  GroupSettingsComponent* group = room ? room->getGroupSettings() : nullptr;
  auto* panel = new (std::nothrow) FormPanel(Rect{0, 0, kWidth, kHeight}, headFor(group ? room : nullptr));
  // The panel's native view holds the panel; the view's one reference is ours
  // until it is handed to the caller.
  auto held = adoptReference(UserControl::handOverNativeView(panel));
  // This check comes before any use of panel, which is valid only while the native view exists.
  if (!NativeView::from(held.get())) return nullptr;
  if (!group) return NativeView::from(held.detach());
  int32_t index = 0;
  for (const Setting& s : kSettings) {
    // index advances only for settings that are found, so the rows close up. If "contour" is
    // absent, "Volume" takes row 1 instead of row 2.
    IParameter* parameter = settingOf(*group, s.path);
    if (!parameter) continue;  // a model without it
    const Rect row = rowRect(index);
    // A control is made in its own coordinates from 0, 0; place then moves its view to the row's
    // position on the panel.
    const Rect local{0, 0, row.getWidth(), row.getHeight()};
    // The group's name is typed in: it is its room's title.
    ParamControlView* control = std::string(s.path) == "nickname"
                                    ? new (std::nothrow) GroupNameControl(local, parameter, s.title, room)
                                    : new (std::nothrow) ParamControlView(local, parameter, s.title);
    (void)panel->place(UserControl::handOverNativeView(control), row, index == 0 ? "Settings" : "");
    ++index;
  }
  // The window's title and head follow the group's name (its room's title).
  panel->followName(group->findParameter(CString("nickname")), kHeadPrefix);
  const Rect eq = eqRect();
  const Rect marks = marksRect();
  const Rect dynamics = dynamicsRect();
  panel->place(viewOf(group->getInputEq(), kCurveDisplayView, eq), eq, "Group EQ");
  // The bands of the group's EQ, read and typed as a speaker's are.
  const Rect bands = bandTableRect();
  (void)panel->place(UserControl::handOverNativeView(new (std::nothrow) EqBandTable(
                         Rect{0, 0, bands.getWidth(), bands.getHeight()}, group->getInputEq())),
                     bands, "Group EQ bands");
  // A group without this parameter gets no row at all, whereas a missing curve still shows its
  // captioned box.
  if (IParameter* notApplied = group->findParameter(CString(GroupSettingsComponent::kEqNotApplied))) {
    const Rect local{0, 0, marks.getWidth(), marks.getHeight()};
    (void)panel->place(
        UserControl::handOverNativeView(new (std::nothrow) ParamControlView(local, notApplied, kNotAppliedTitle)),
        marks, "");
  }
  panel->place(viewOf(group->getCompressor(), kCurveDisplayView, dynamics), dynamics, "Dynamics");
  if (inspector) {
    const Rect presets = presetRect();
    (void)panel->place(UserControl::handOverNativeView(new (std::nothrow) PresetPanelView(
                           Rect{0, 0, presets.getWidth(), presets.getHeight()}, inspector, group)),
                       presets, "");
  }
  // detach passes the one reference on to the caller; returning the pointer without it would let
  // held release the view on the way out.
  return NativeView::from(held.detach());
}
