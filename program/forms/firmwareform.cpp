/*
 * Builds the firmware page for one speaker. It settles which item is meant, looks up that
 * speaker's update block and version, and passes them with a head line to a new page. Any lookup
 * may come up empty, and the page is still made, with null in that place.
 */
#include "program/forms/firmwareform.h"

#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "platform/gui/views/nativeview.h"
#include "program/forms/firmwarepageview.h"
#include "remote/network/serverdescription.h"
#include "rooms/inspectors/speakerinspector.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/firmware/firmwareupdatecomponent.h"
#include "speakers/network/speakernetworkitem.h"

std::string FirmwareForm::headFor(SpeakerNetworkItem* item) {
  if (!item) return "Firmware - no speaker chosen";
  ServerDescription* d = item->getDescription();
  // A speaker described as "Hall" with the id "X1" gives "Firmware - Hall X1"; without a
  // description the id stands alone.
  return "Firmware - " + (d ? toUtf8(d->getName()) + " " : std::string()) + toUtf8(item->getSpeakerId());
}

NativeView* FirmwareForm::make(SpeakerNetworkItem* item) {
  // This must come before the lookups and headFor(), which all use the settled item.
  if (!item)
    if (SpeakerInspector* inspector = SpeakerInspector::peekInstance()) item = inspector->getFocusItem();
  SpeakerComponent* speaker = item ? item->getSpeakerComponent() : nullptr;
  auto* block = speaker ? unknownCast<FirmwareUpdateComponent>(speaker->findByPath(String("firmwareupdate"))) : nullptr;
  IParameter* version = speaker ? speaker->findParameter(CString("version")) : nullptr;
  return NativeView::from(UserControl::handOverNativeView(
      new (std::nothrow) FirmwarePageView(Rect{0, 0, kWidth, kHeight}, block, headFor(item), version)));
}
