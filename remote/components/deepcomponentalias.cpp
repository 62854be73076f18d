/*
 * Mirrors the node tree of a wrapped object as a tree of aliases. A successful initialize builds
 * it from the top down, and both terminate and removeAllChildren first make the alias children
 * give up their wrapped objects.
 */
#include "remote/components/deepcomponentalias.h"

#include <new>

DEFINE_CLASS(DeepComponentAlias, ComponentAlias, "DeepComponentAlias");

DeepComponentAlias* DeepComponentAlias::createChildAlias(IObjectNode*) { return new (std::nothrow) DeepComponentAlias; }

void DeepComponentAlias::createChildren() {
  auto node = plugInAs<IObjectNode>();
  if (!node) return;
  for (int32_t i = 0; i < node->countChildren(); ++i) {
    IObjectNode* childNode = node->getChild(i);
    if (!childNode) continue;
    auto alias = ObjectReference<DeepComponentAlias>::adopt(createChildAlias(childNode));
    if (!alias) continue;
    alias->setPlugIn(childNode);
    if (!alias->hasPlugIn()) continue;
    // The recursion fills the child's own subtree before it is attached, without calling the
    // child's initialize.
    alias->createChildren();
    if (addChild(alias.get())) alias.detach();
  }
}

void DeepComponentAlias::releaseChildPlugIns() {
  for (int32_t i = 0; i < countChildren(); ++i) {
    ObjectNode* child = getChild(i);
    if (child && child->canCast(&ComponentAlias::kClassInfo)) static_cast<ComponentAlias*>(child)->releasePlugIn();
  }
}

tresult DeepComponentAlias::initialize(IUnknown* context) {
  tresult result = ComponentAlias::initialize(context);
  if (result == kResultOk) createChildren();
  return result;
}

tresult DeepComponentAlias::terminate() {
  releaseChildPlugIns();
  return ComponentAlias::terminate();
}

void DeepComponentAlias::removeAllChildren() {
  // Must come first: once the children are removed, this loop could no longer reach them.
  releaseChildPlugIns();
  ComponentAlias::removeAllChildren();
}
