#pragma once

#include "remote/components/remotecomponent.h"

/// An output channel of a speaker ("output/ch1" .. "output/ch4"). Adds the
/// developer preset copy and paste of the whole channel through the
/// clipboard, and "pregainAlias", which the speaker binds to the input's
/// amp level of this output.
///
/// Parameters of its own, added by the constructor in this order:
/// "devPresetCopy" and "devPresetPaste" (on/off, tag 0: any change is the
/// command) and "pregainAlias" (alias, tag 0, storable). Owns what
/// RemoteComponent owns. GUI thread only.
class OutputComponent : public RemoteComponent {
  DECLARE_CLASS(OutputComponent, RemoteComponent)
 public:
  OutputComponent();
  OutputComponent(const OutputComponent& other) = default;

  /// "devPresetCopy": the storable settings of the channel and its blocks
  /// go to the clipboard (a failed copy leaves the clipboard as it was);
  /// "devPresetPaste": settings copied that way are applied to this channel
  /// once its tree holds the device's state (at once when it does; other
  /// clipboard content is ignored). Then as RemoteComponent. True.
  bool paramChanged(IParameter* parameter) override;

 private:
  void copyPreset();
  void pastePreset();
};
