// The views a speaker makes by name, and the peak/RMS switch of its meter
// models.

#include "speakers/components/speakercomponent.h"

IUnknown* SpeakerComponent::createView(const CString&, const Variant&, const Rect&) { return nullptr; }

void SpeakerComponent::applyPeakRmsMode(bool) {}
