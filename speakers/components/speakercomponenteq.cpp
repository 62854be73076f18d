// The speaker's composite EQ ("compeq"): the input EQ and the notch EQ as
// its sources.

#include "speakers/components/speakercomponent.h"
#include "speakers/eq/eqcompositecomponent.h"

void SpeakerComponent::connectCompositeEq() {
  Component* child = findChildComponent(String("compeq"));
  auto* composite = unknownCast<EqCompositeComponent>(child ? child->asUnknown() : nullptr);
  if (!composite) return;
  composite->addSource(getInputEq());
  composite->addSource(getNotchEq());
}
