#include "program/forms/programforms.h"

#include <utility>

#include "core/text/cstring.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/nativeview.h"
#include "program/forms/aboutview.h"
#include "program/forms/firmwareform.h"
#include "program/forms/formpanel.h"
#include "program/forms/groupinspectorform.h"
#include "program/forms/mainwindowview.h"
#include "program/forms/optionpageform.h"
#include "program/forms/roomitemforms.h"
#include "program/forms/speakerlistview.h"
#include "program/forms/wifisetupform.h"
#include "remote/network/serverdescription.h"
#include "rooms/speakerdragindicator.h"
#include "rooms/speakeritemview.h"
#include "speakers/app/speakerapp.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/network/speakernetworkitem.h"

namespace {

/// The root native view of control (the caller's reference), or null with
/// control released.
NativeView* rootOf(UserControl* control) {
  if (!control) return nullptr;
  NativeView* view = NativeView::from(control->getNativeView());
  if (!view) control->release();  // the light form keeps its creation reference
  return view;
}

std::string utf8(const String& s) {
  std::string out(static_cast<size_t>(s.length()) * 4 + 1, '\0');
  const int32_t n = s.toCString(TextEncoding::UTF8, out.data(), static_cast<int32_t>(out.size()));
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

IUnknown* viewOf(Component* component, const char* name, const Rect& bounds) {
  return component ? component->createView(CString(name), Variant(), bounds) : nullptr;
}

}  // namespace

void ProgramForms::registerForms() {
  static bool done = false;
  if (done) return;
  done = true;
  FormFactory& factory = FormFactory::instance();
  factory.registerForm(kMainWindow, &ProgramForms::makeMainWindow);
  factory.registerForm(kNetworkBrowser, &ProgramForms::makeSpeakerList);
  factory.registerForm(kInspector, &ProgramForms::makeInspector);
  factory.registerForm(kAbout, &ProgramForms::makeAbout);
  factory.registerForm(GroupInspectorForm::kForm, [] { return GroupInspectorForm::make(); });
  factory.registerForm(FirmwareForm::kForm, [] { return FirmwareForm::make(); });
  factory.registerForm(WifiSetupForm::kForm, &WifiSetupForm::make);
  factory.registerControlledForm(OptionPageForm::kSchemeForm, &OptionPageForm::make);
  factory.registerControlledForm(OptionPageForm::kEditorForm, &OptionPageForm::make);
  factory.registerControlledForm(SpeakerItemView::kFormName, &RoomItemForms::makeSpeakerItem);
  for (auto [form, kind] : {std::pair{SpeakerDragIndicator::kTargetForm, SpeakerDragIndicator::kTarget},
                            std::pair{SpeakerDragIndicator::kSourceForm, SpeakerDragIndicator::kSource},
                            std::pair{SpeakerDragIndicator::kInvalidForm, SpeakerDragIndicator::kInvalid}})
    factory.registerControlledForm(form,
                                   [kind](IUnknown* canvas) { return RoomItemForms::makeDragMark(kind, canvas); });
}

NativeView* ProgramForms::makeMainWindow() {  // The list and a room canvas of 520 x 644.
  return rootOf(new (std::nothrow) MainWindowView(Rect{0, 0, MainWindowView::kListWidth + 520, 680}));
}

NativeView* ProgramForms::makeSpeakerList() {  // Room for sixteen rows.
  // The main window already shows the list beside the room: an empty room
  // asking for it opens no second copy over the main window.
  if (FormWindows::instance().isOpen(kMainWindow)) return nullptr;
  return rootOf(new (std::nothrow) SpeakerListView(Rect{0, 0, 720, 680}));
}

NativeView* ProgramForms::makeInspector() {
  SpeakerNetworkItem* item = SpeakerListView::getInspectedItem();
  SpeakerComponent* speaker = item ? item->getSpeakerComponent() : nullptr;
  std::string head = "Inspector";
  if (item) {
    ServerDescription* d = item->getDescription();
    head += " - " + (d ? utf8(d->getName()) : std::string()) + " " + utf8(item->getSpeakerId());
  }
  auto* panel = new (std::nothrow) FormPanel(Rect{0, 0, 820, 560}, head);
  NativeView* root = rootOf(panel);
  if (!root) return nullptr;
  constexpr int32_t kTop = FormPanel::kHeadHeight + FormPanel::kCaptionHeight + 8;
  const Rect eq = inspectorEqRect();
  const Rect xover{12, eq.bottom + FormPanel::kCaptionHeight + 12, 612, eq.bottom + FormPanel::kCaptionHeight + 192};
  const Rect dynamics{624, kTop, 808, kTop + 184};
  const Rect meter{680, dynamics.bottom + FormPanel::kCaptionHeight + 12, 760, xover.bottom};
  panel->place(viewOf(speaker ? speaker->getInputEq() : nullptr, "CurveDisplay", eq), eq, "EQ");
  panel->place(viewOf(speaker, "XOverDisplay", xover), xover, "Crossover");
  panel->place(viewOf(speaker ? speaker->getCompressor() : nullptr, "CurveDisplay", dynamics), dynamics, "Dynamics");
  panel->place(viewOf(speaker, "MeterDisplay", meter), meter, "Level");
  return root;
}

Rect ProgramForms::inspectorEqRect() {
  constexpr int32_t kTop = FormPanel::kHeadHeight + FormPanel::kCaptionHeight + 8;
  return Rect{12, kTop, 612, kTop + 220};
}

NativeView* ProgramForms::makeAbout() {
  return NativeView::from(
      UserControl::handOverNativeView(new (std::nothrow) AboutView(AboutView::applicationLines(), "Dovrin Control")));
}
