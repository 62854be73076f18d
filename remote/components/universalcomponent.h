#pragma once

#include <cstdint>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "params/components/component.h"
#include "remote/components/paramtitlelist.h"

class ComponentModel;
class ParamElement;

/// The component class that the component model builds: a Component with a
/// class UID, a group text, a storage tag and the display titles of its
/// parameters. It loads and saves through an optional filter, runs idle
/// processing down its subtree, resets to defaults, and addresses
/// parameters by path as the device protocol does ("line/ch1/volume": the
/// component names below the root joined with "/", then the parameter
/// name).
///
/// Owns what Component owns, and a reference to its titles (shared). GUI
/// thread only.
class UniversalComponent : public Component {
  DECLARE_CLASS(UniversalComponent, Component)
 public:
  /// Empty name (the class factory).
  UniversalComponent() : UniversalComponent(String()) {}
  /// name, empty title and group, null class UID, storage tag 0.
  explicit UniversalComponent(const String& name);
  /// A copy of the Component part, the group, class UID, storage tag and
  /// titles; the copy has asked for no idle processing.
  UniversalComponent(const UniversalComponent& other);

  const String& getGroup() const { return group_; }
  void setGroup(const String& group) { group_ = group; }
  /// The class UID given to it when not null, else its class record's.
  const UID& getClassUID() const override;
  void setClassUID(const UID& uid) { classUID_ = uid; }
  int32_t getStorageTag() const { return storageTag_; }
  void setStorageTag(int32_t tag) { storageTag_ = tag; }
  /// The title recorded for a parameter name; false (out empty) when none.
  bool getParamTitle(const CString& name, String& out) const;

  // --- operations added to Component ---
  /// The model's class data (lent for the call); the base ignores it, the
  /// DSP components read their layout from it.
  virtual void setClassData(const Attributes& data);
  /// onIdle of every child that is a UniversalComponent, in order.
  virtual void onIdle();
  /// Asks for one onIdle at the first idle pass of the tree's root from
  /// time at (ms of the root's clock; 0: the next pass), for a component
  /// with something pending (a change signal gathered from several changes,
  /// a hold that ends): the root runs the components that asked, and nothing
  /// walks the tree. Asking again before that pass only moves the time
  /// sooner. Without a root that takes the request (queueIdle answers
  /// false) nothing is queued; whoever runs the tree's onIdle then reaches
  /// the component as before.
  void requestIdle(int64_t at = 0);
  /// True from a request the root took until its onIdle ran.
  bool isIdleRequested() const { return idleRequested_; }
  /// Takes component's request (lent for the call) for the first idle pass
  /// from time at; the base hands it to the parent when that is a
  /// UniversalComponent and answers its answer, else false. A root that
  /// runs idle processing keeps the request (once per component, at the
  /// soonest time asked) and answers true.
  virtual bool queueIdle(UniversalComponent* component, int64_t at);
  /// A request a root keeps: the component (retained) and the time from
  /// which it is due.
  struct IdleRequest {
    ObjectReference<UniversalComponent> component;
    int64_t at;
  };
  /// What a root's queueIdle does with a request: appends it to queue, or,
  /// for a component already waiting, keeps its sooner time. Nothing for
  /// null.
  static void keepIdleRequest(std::vector<IdleRequest>& queue, UniversalComponent* component, int64_t at);
  /// Runs the onIdle a request asked for (the request ends first, so the
  /// component may ask again from onIdle for the pass after).
  void runRequestedIdle();
  /// Creates the parameter of a model element (UniversalComponentBuilder::
  /// createParameter) and appends it with this component as controller and
  /// the element's tag: its own, else its list's starttag plus its position
  /// among the list's children, else -1. A non-empty name attribute becomes
  /// the parameter's title. False when no parameter could be made or kept.
  virtual bool addParameter(ParamElement& element, ComponentModel* document);

  /// The component path (ASCII): the names from below the root down to this
  /// component joined with "/"; the walk ends at the first component with
  /// an empty name. Empty for the root.
  void componentPath(CString& out) const;
  /// componentPath, then "/" when not empty, then the parameter's name.
  void makeParamPath(CString& out, IParameter* parameter) const;
  /// The parameter a path names (lent): a name without "/" (or "@group[i]")
  /// in this component, else the name after the last "/" in the
  /// UniversalComponent the path before it leads to. Null when a component
  /// or the parameter is missing.
  IParameter* findParameterByPath(const CString& path) const;
  /// Sets every storable parameter to the default its device means
  /// (DeviceDefault, with update), then the same in every UniversalComponent
  /// child, depth first. A parameter without such a default stays as it is;
  /// its name goes to left when given (a list without entries, which has no
  /// value at all, is not named).
  void resetToDefaults(std::vector<CString>* left = nullptr);

  // --- Object ---
  /// With a filter from the archive's context ("filter" answering
  /// IStorageFilter): a rejected component loads nothing (true). Each
  /// storable parameter the filter takes is restored from its name (with
  /// update); one the list lacks stays as it is. Then the children that
  /// have a list of their own load; the others stay as they are.
  bool load(const Storage& storage) override;
  /// The same filter rules; a mutable component with a class UID of its own
  /// writes "__classid"; then the storable parameters (but a list without
  /// entries, which holds no value) and the children.
  bool save(Storage& storage) const override;
  /// "classUID": the class UID as text; other names as Component.
  bool getProperty(Variant& value, const CString& name) override;

 private:
  String group_;
  UID classUID_{};
  int32_t storageTag_ = 0;
  /// Parameter name -> display title, shared with every component built
  /// the same way (null while there is none).
  ObjectReference<ParamTitleList> titles_;
  bool idleRequested_ = false;
  int64_t idleRequestedAt_ = 0;
};
