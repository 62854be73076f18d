#pragma once

#include "remote/components/componentalias.h"

/// A component alias that also mirrors the wrapped object's own child nodes:
/// after a successful initialize it makes one DeepComponentAlias per child
/// node of the wrapped object (recursively), named like that node. Before
/// it terminates, and when its children are removed, it releases the
/// objects its alias children wrap.
class DeepComponentAlias : public ComponentAlias {
  DECLARE_CLASS(DeepComponentAlias, ComponentAlias)
 public:
  DeepComponentAlias() = default;
  DeepComponentAlias(const DeepComponentAlias& other) = default;

  /// A new alias (one reference, the caller's) for a child node; it wraps
  /// nothing yet. Null when memory runs out.
  virtual DeepComponentAlias* createChildAlias(IObjectNode* child);
  /// Adds an alias child for every child node of the wrapped object, in
  /// order; an alias that ends up wrapping nothing is dropped.
  virtual void createChildren();
  /// releasePlugIn of every alias child.
  virtual void releaseChildPlugIns();

  tresult initialize(IUnknown* context) override;
  tresult terminate() override;
  void removeAllChildren() override;
};
