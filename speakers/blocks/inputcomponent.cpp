/*
 * Watches the channel's parameter changes for a user's unmute and tells the room services before
 * the base class handles the change.
 */
#include "speakers/blocks/inputcomponent.h"

#include <cmath>

#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "speakers/components/speakerroomservices.h"

DEFINE_CLASS(InputComponent, RemoteComponent, "InputComponent");

bool InputComponent::isUserUnmute(IParameter* parameter) {
  if (!parameter || parameter->getTag() != kTagMute || !parameter->hasFlag(ParamFlags::kUserEdit)) return false;
  Variant value;
  parameter->getValue(value);
  if (value.isInt()) return value.asInt64() == 0;
  if (value.isFloat()) {
    const double v = value.asDouble();
    // Truncation makes 0.4 and -0.9 count as off, while 1.0 does not; NaN and infinities are
    // rejected first.
    return std::isfinite(v) && std::trunc(v) == 0;
  }
  return false;
}

bool InputComponent::paramChanged(IParameter* parameter) {
  if (isUserUnmute(parameter))
    if (SpeakerRoomServices* rooms = SpeakerRoomServices::get()) rooms->inputUnmutedByUser();
  RemoteComponent::paramChanged(parameter);
  return true;
}
