#include "speakers/blocks/outputcomponent.h"

#include "params/parameters/ialiasparam.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/services/clipboard.h"
#include "remote/client/clipboarditem.h"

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
  if (item) (void)item->pasteToComponent(*this);  // a paste that cannot be read changes nothing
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
