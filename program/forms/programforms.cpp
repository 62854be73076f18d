#include "program/forms/programforms.h"

#include <utility>

#include "appshell/application/application.h"
#include "appshell/options/commandeditoroption.h"
#include "appshell/options/commandschemeoption.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/nativeview.h"
#include "program/forms/aboutview.h"
#include "program/forms/firmwareform.h"
#include "program/forms/groupinspectorform.h"
#include "program/forms/historylistitemview.h"
#include "program/forms/inspectorform.h"
#include "program/forms/mainwindowview.h"
#include "program/forms/optionpageform.h"
#include "program/forms/roomitemforms.h"
#include "program/forms/speakerlistview.h"
#include "program/forms/wifisetupform.h"
#include "rooms/dragdrop/speakerdragindicator.h"
#include "rooms/files/venuehistoryitem.h"
#include "rooms/inspectors/speakerinspector.h"
#include "rooms/model/speakerroom.h"
#include "rooms/views/speakeritemview.h"

namespace {

/// The root native view of control (the caller's reference), or null with
/// control released.
NativeView* rootOf(UserControl* control) { return NativeView::from(UserControl::handOverNativeView(control)); }

}  // namespace

void ProgramForms::registerForms() {
  static bool done = false;
  if (done) return;
  done = true;
  FormFactory& factory = FormFactory::instance();
  factory.registerForm(kMainWindow, &ProgramForms::makeMainWindow);
  factory.registerForm(SpeakerRoom::kNetworkBrowserForm, &ProgramForms::makeSpeakerList);
  factory.registerForm(SpeakerInspector::kForm, &ProgramForms::makeInspector);
  factory.registerForm(Application::kAboutView, &ProgramForms::makeAbout);
  factory.registerForm(SpeakerRoom::kGroupInspectorForm, [] { return GroupInspectorForm::make(); });
  factory.registerForm(FirmwareForm::kForm, [] { return FirmwareForm::make(); });
  factory.registerForm(WifiSetupForm::kForm, &WifiSetupForm::make);
  factory.registerControlledForm(CommandSchemeOption::kFormName, &OptionPageForm::make);
  factory.registerControlledForm(CommandEditorOption::kFormName, &OptionPageForm::make);
  factory.registerControlledForm(SpeakerItemView::kFormName, &RoomItemForms::makeSpeakerItem);
  factory.registerControlledForm(VenueHistoryItem::kListItemForm, &HistoryListItemView::make);
  for (auto [form, kind] : {std::pair{SpeakerDragIndicator::kTargetForm, SpeakerDragIndicator::kTarget},
                            std::pair{SpeakerDragIndicator::kSourceForm, SpeakerDragIndicator::kSource},
                            std::pair{SpeakerDragIndicator::kInvalidForm, SpeakerDragIndicator::kInvalid}})
    // Copied into a name of its own: clang before 16 captures no structured binding.
    factory.registerControlledForm(
        form, [mark = kind](IUnknown* canvas) { return RoomItemForms::makeDragMark(mark, canvas); });
}

NativeView* ProgramForms::makeMainWindow() {  // The list and a room canvas of 520 x 644.
  return rootOf(new (std::nothrow) MainWindowView(Rect{0, 0, MainWindowView::kWidth, MainWindowView::kHeight}));
}

NativeView* ProgramForms::makeSpeakerList() {  // Room for sixteen rows.
  // The main window already shows the list beside the room: an empty room
  // asking for it opens no second copy over the main window.
  if (FormWindows::instance().isOpen(kMainWindow)) return nullptr;
  return rootOf(new (std::nothrow) SpeakerListView(Rect{0, 0, 720, 680}));
}

NativeView* ProgramForms::makeInspector() { return rootOf(InspectorForm::create()); }

NativeView* ProgramForms::makeAbout() {
  return rootOf(new (std::nothrow) AboutView(AboutView::applicationLines(), "Dovrin Control"));
}
