#include "speakers/blocks/outputcomponent.h"

#include "params/parameters/ialiasparam.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/services/clipboard.h"
#include "remote/client/clipboarditem.h"
#include "speakers/components/speakerrootcomponent.h"

DEFINE_CLASS(OutputComponent, RemoteComponent, "OutputComponent");

OutputComponent::OutputComponent() {
  ParamContainer& params = getParams();
  params.addParam(CString("devPresetCopy"), 0);
  params.addParam(CString("devPresetPaste"), 0);
  if (IAliasParam* alias = params.addAlias(CString("pregainAlias"), 0))
    if (auto pregain = queryReference<IParameter>(alias)) pregain->setFlag(ParamFlags::kStorable, true);
}

void OutputComponent::copyPreset() {
  // No filter: every storable parameter of the channel and its blocks.
  auto item = makeObject<ClipboardItem>();
  if (item->copyFromComponent(*this)) Clipboard::instance().setObject(item->asUnknown());
}

void OutputComponent::pastePreset() {
  // Held while it is applied: a paste may reach code that changes the
  // clipboard.
  ObjectReference<ClipboardItem> item(unknownCast<ClipboardItem>(Clipboard::instance().getObject()));
  if (!item) return;
  // The pasted values mean the device's own list entries and ranges: they
  // wait for the device's state.
  ObjectReference<OutputComponent> target(this);
  SpeakerRootComponent::runWhenStateApplied(*this, nullptr, [item, target] {
    (void)item->pasteToComponent(*target);  // a paste that cannot be read changes nothing
  });
}

bool OutputComponent::paramChanged(IParameter* parameter) {
  if (parameter) {
    if (parameter->getName() == "devPresetCopy")
      copyPreset();
    else if (parameter->getName() == "devPresetPaste")
      pastePreset();
  }
  RemoteComponent::paramChanged(parameter);
  return true;
}
