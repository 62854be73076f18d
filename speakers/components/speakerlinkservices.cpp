/*
 * Holds the one installed link implementation in a plain pointer it does not own; uninstalling an
 * implementation that was since replaced changes nothing.
 */
#include "speakers/components/speakerlinkservices.h"

namespace {

SpeakerLinkServices* gServices = nullptr;  // lent

}  // namespace

SpeakerLinkServices* SpeakerLinkServices::get() { return gServices; }

void SpeakerLinkServices::install(SpeakerLinkServices* services) { gServices = services; }

void SpeakerLinkServices::uninstall(SpeakerLinkServices* services) {
  if (gServices == services) gServices = nullptr;
}
