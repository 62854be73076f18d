// The links between the output channels of one Dovrin speaker.

#include "core/values/variant.h"
#include "speakers/components/componentlinkhandler.h"
#include "speakers/components/dovrinspeakercomponent.h"

namespace {

/// The channels (counted from 0) each link switch pairs, by tag from 46:
/// the first drives the second at once, then they follow each other.
constexpr int32_t kChannelPairs[][2] = {{0, 1}, {2, 0}, {1, 3}, {3, 2}};

}  // namespace

void DovrinSpeakerComponent::linkOutputChannels(IParameter* parameter) {
  if (!parameter) return;
  const int32_t tag = parameter->getTag();
  if (tag < kFirstChannelLinkTag || tag > kLastChannelLinkTag) return;
  const String linkName(parameter->getName().str());
  if (ObjectNode* link = findChild(linkName)) {
    if (removeChild(link)) link->release();
  }
  Variant value;
  parameter->getValue(value);
  if (value.asDouble() == 0) return;

  const int32_t* pair = kChannelPairs[tag - kFirstChannelLinkTag];
  Component* first = getOutputChannel(pair[0]);
  Component* second = getOutputChannel(pair[1]);
  auto handler = makeObject<ComponentLinkHandler>(linkName);
  if (!handler) return;
  handler->setObserveAll(true);
  handler->addComponent(first, true);
  handler->addComponent(second, false);
  handler->copyFromMaster(first);
  if (addChild(handler.get())) (void)handler.detach();  // the tree holds it now
}
