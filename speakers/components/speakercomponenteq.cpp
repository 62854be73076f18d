// The speaker's composite EQ ("compeq"): the input EQ and the notch EQ as
// its sources.

#include "speakers/components/speakercomponent.h"

void SpeakerComponent::connectCompositeEq() {}
