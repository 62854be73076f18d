/*
 * Implements the element tree: children are owned through a vector, and addChild sets the parent
 * link that upward walks follow. Derived classes handle their own attributes first and then call
 * the base methods here for the id.
 */
#include "remote/model/modelelement.h"

#include "remote/model/elementattributes.h"
#include "remote/model/modelwords.h"

ModelElement::ModelElement(const ElementType& type) : type_(&type) {}

// Deleting a child runs this destructor for its own children, so the whole subtree goes.
ModelElement::~ModelElement() {
  for (int32_t i = 0; i < children_.count(); ++i) delete children_[i];
}

void ModelElement::setId(const std::string& id) { id_ = ModelWords::capped(id, kIdCapacity); }

int32_t ModelElement::getChildIndex(const ModelElement* child) const {
  for (int32_t i = 0; i < children_.count(); ++i)
    if (children_.at(i) == child) return i;
  return -1;
}

bool ModelElement::addChild(ModelElement* child) {
  if (!child) return false;
  if (!children_.add(child)) {
    delete child;
    return false;
  }
  child->parent_ = this;
  return true;
}

// Climbs one parent at a time until the root's override answers with itself; a detached subtree
// ends at null.
ModelRootElement* ModelElement::getDocument() { return parent_ ? parent_->getDocument() : nullptr; }

bool ModelElement::readAttributes(const ElementAttributes& attributes) {
  setId(attributes.get("id"));
  return true;
}

bool ModelElement::writeAttributes(ElementAttributes& attributes) const {
  attributes.set("id", id_);
  return true;
}

ModelElement* ModelElement::findChild(ElementType::Id id, bool create) {
  for (int32_t i = 0; i < children_.count(); ++i)
    if (children_.at(i)->is(id)) return children_.at(i);
  if (!create) return nullptr;
  ModelElement* made = ElementType::of(id).create();
  // A failed create gives null, which addChild refuses, so both failures end in null.
  return addChild(made) ? made : nullptr;
}

ModelElement* ModelElement::findChildById(const std::string& id) const {
  for (int32_t i = 0; i < children_.count(); ++i)
    if (children_.at(i)->id_ == id) return children_.at(i);
  return nullptr;
}

void ModelElement::moveChildren(ModelElement& other) {
  if (&other == this) return;
  // The list is taken out first and other gets a fresh one with the same growth step, so it can
  // take children again. addChild then sets the new parent of each.
  Core::Vector<ModelElement*> moving(std::move(other.children_));
  other.children_ = Core::Vector<ModelElement*>(kChildGrowthStep);
  for (int32_t i = 0; i < moving.count(); ++i) addChild(moving[i]);
}
