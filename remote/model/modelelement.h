#pragma once
// One element of a component-model document (see ComponentModel for the file
// format). Elements form a tree below the document's root element.
//
// Ownership: an element owns its children (deleted with it); the parent link
// is lent. Elements are filled once by the loader and read afterwards; they
// are not counted objects and never leave their document.

#include <cstdint>
#include <string>

#include "base/containers/vector.h"
#include "remote/model/elementtype.h"

class ElementAttributes;
class ModelRootElement;

class ModelElement {
 public:
  static constexpr size_t kIdCapacity = 63;
  static constexpr int kChildGrowthStep = 5;

  /// An empty element of type (a static row), without parent.
  explicit ModelElement(const ElementType& type);
  ModelElement(const ModelElement&) = delete;
  ModelElement& operator=(const ModelElement&) = delete;
  /// Deletes the children.
  virtual ~ModelElement();

  const std::string& getId() const { return id_; }
  /// Sets the id, cut to kIdCapacity bytes.
  void setId(const std::string& id);
  /// The parent (lent), null for the root and for a detached element.
  ModelElement* getParent() const { return parent_; }
  const ElementType& getType() const { return *type_; }
  ElementType::Id getTypeId() const { return type_->id; }
  /// The element name as the table gives it ("" for unknown names).
  const char* getElementName() const { return type_->name; }
  bool is(ElementType::Id id) const { return type_->id == id; }

  int32_t countChildren() const { return children_.count(); }
  /// The child at index (lent), null outside 0..count-1.
  ModelElement* getChild(int32_t index) const { return children_.at(index); }
  /// The position of child among the children, -1 when it is none of them.
  int32_t getChildIndex(const ModelElement* child) const;
  /// Appends child (always taken over) and becomes its parent. False when
  /// the children cannot grow: child is deleted then.
  bool addChild(ModelElement* child);

  /// The root element reached through the parent chain (lent): the root
  /// itself for the root, null for an element that has no parent.
  virtual ModelRootElement* getDocument();
  /// Reads the id and the class's attributes; true.
  virtual bool readAttributes(const ElementAttributes& attributes);
  /// Writes the class's attributes, then the id; true.
  virtual bool writeAttributes(ElementAttributes& attributes) const;

  /// The first child of kind id (lent). Without one and with create, a new
  /// empty element of that kind is appended and answered; null otherwise
  /// (or when memory runs out).
  ModelElement* findChild(ElementType::Id id, bool create);
  /// The first child whose id equals id exactly (lent), or null.
  ModelElement* findChildById(const std::string& id) const;
  /// Appends every child of other to this element, in order, and leaves
  /// other without children. Children that cannot be taken (memory) are
  /// deleted.
  void moveChildren(ModelElement& other);

 private:
  std::string id_;
  ModelElement* parent_ = nullptr;
  const ElementType* type_;
  Core::Vector<ModelElement*> children_{kChildGrowthStep};
};
