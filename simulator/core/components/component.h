#pragma once

#include <cstdint>

#include "base/containers/vector.h"
#include "simulator/core/components/archivecontext.h"
#include "simulator/core/components/typedobject.h"
#include "simulator/core/components/uid.h"
#include "simulator/core/params/iparamobserver.h"
#include "simulator/core/params/parameterlist.h"

namespace Core::Portable {

class ArchiveFilter;
class ComponentArray;
class Parameter;

// A node of the simulator's component tree: a name, its parameters (made
// from descriptor tables), its child components and its parent. Cast
// accepts 'Comp', through either base.
//
// Ownership: a component owns its parameters, its component arrays and
// every child appended to it (except children with option bit 2, which the
// parent leaves alone). The parent is borrowed. Deleting the root deletes
// the tree. Used on the main thread only.
class Component : public TypedObject, public IParamObserver {
 public:
  static constexpr int kMaxNameLength = 31;
  static constexpr int kMaxPathLength = 255;

  enum Options : uint32_t {
    kWriteClassId = 1,  // store writes "__classid"
    kDontStore = 2,     // left out when the parent stores
    kNotOwned = 4       // the parent does not delete it
  };

  // `name` is copied, cut to 31 characters; null counts as empty. The root
  // of a tree has the empty name. The parameter list reports to this
  // component and does not notify it of kinds 3 and 4 unless a subclass
  // switches that on before it creates parameters.
  explicit Component(const char* name);
  // Deletes the owned children, then the component arrays, then the
  // parameters (each tells its observers kind 5).
  ~Component() override;

  // This component for 'Comp', null otherwise.
  void* cast(TypeId type) override;

  // The class UID; all zero in the base. Lent.
  virtual const UID& getClassId() const;
  // The first direct child named exactly `name` (null counts as empty), or
  // null. Lent.
  virtual Component* findChild(const char* name) const;
  // The first own parameter whose name hash equals the hash of `name`
  // (only the hash is compared), or null. Lent.
  virtual Parameter* findParameter(const char* name) const;
  // Resets every parameter (persistent ones only when `persistentOnly`)
  // that the filter's acceptRestore takes, then the same in every child
  // that the filter takes. `filter` may be null (everything).
  virtual void resetParameters(bool persistentOnly, bool edit, ArchiveFilter* filter);
  // Reads the persistent parameters and the children from
  // context.attributes, with the edit flag on. True when every child
  // restored. Members are expected in parameter order: a cursor walks
  // them, a parameter whose member is not at the cursor is searched for
  // ahead of it, and members behind the cursor are not found again.
  // Members that name nothing are skipped; a member of another kind gives
  // 0 or the empty text, as stored values always have the parameter's
  // kind; a non-finite number is skipped. A child whose member is missing
  // or not an object keeps its values.
  [[nodiscard]] virtual bool restore(const ArchiveContext& context);
  // Writes the persistent parameters, then each storable child as an
  // object named after it, into context.handler as the members of the
  // current object (the caller begins and ends that object). False when
  // the abort check stopped it or the handler refused an event. The
  // context's lock, when there is one, is taken again by every level, so
  // it must allow that (a recursive lock).
  [[nodiscard]] virtual bool store(const ArchiveContext& context);
  // Periodic work of the main loop: the base calls idle of every child.
  virtual void idle();

  // Parameter observer part: no effect in the base.
  void paramChanged(Parameter* parameter, int kind) override;

  const char* getName() const { return name; }
  Component* getParent() const { return parent; }
  uint32_t getOptions() const { return options; }

  // Appends `child` and makes this its parent; the component then owns it
  // (unless its option bit 2 is set). False, with nothing changed and the
  // caller still owning it, for null, this component, a child that already
  // has a parent, or when memory is short.
  [[nodiscard]] bool addChild(Component* child);
  int countChildren() const;
  // The child at `index`, or null. Lent.
  Component* getChild(int index) const;

  ParameterList& getParameters() { return parameters; }
  const ParameterList& getParameters() const { return parameters; }

  // Writes the path from the tree's root into `path` (the non-empty names
  // from the topmost named ancestor down to this one, joined by "/"; at
  // most 255 characters, and at most size - 1). The root's path is empty.
  // False when the path had to be cut or `size` is 0 or less.
  bool getPath(char* path, int size) const;
  // The parameter that `path` names relative to this component: "name",
  // "dir/name", "../name", "/dir/name" (from the topmost parent), or null
  // when a step leads nowhere or a part is longer than 255 characters.
  Parameter* lookupParameter(const char* path) const;

 protected:
  void setOptions(uint32_t value) { options = value; }
  // Takes ownership of `array`. False (caller keeps it) for null or when
  // memory is short.
  [[nodiscard]] bool addComponentArray(ComponentArray* array);

  // Restores the persistent parameters from `members`.
  void restoreParameters(const Attributes& members, ArchiveFilter* filter);
  // Writes the persistent parameters to `handler`; false when it refused one.
  [[nodiscard]] bool storeParameters(Core::AttributeHandler& handler, ArchiveFilter* filter);

  char name[kMaxNameLength + 1] = {};
  ParameterList parameters;
  Core::Vector<Component*> children;
  Component* parent = nullptr;
  uint32_t options = 0;
  Core::Vector<ComponentArray*> arrays;

 private:
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
};

}  // namespace Core::Portable
