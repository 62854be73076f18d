#pragma once

#include "base/containers/vector.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "params/components/icontroller.h"
#include "params/parameters/iparameter.h"

class Attributes;
class IAliasParam;
class IImageProvider;
struct ParamGroup;

/// A new parameter of the parameter class with classUID, made by the class
/// registered with that class UID (the stand-in of the plug-in manager),
/// answered as IParameter. A null UID stands for the IParameter UID itself.
/// Null when no such class is registered, the class makes no parameter, or
/// memory runs out.
[[nodiscard]] ObjectReference<IParameter> createParameter(const UID& classUID);

/// The parameters of one owner: a main list in insertion order and any
/// number of named groups. Every parameter it creates or adopts gets the
/// container's controller. Finds parameters by name, by "@group[index]"
/// path and by tag; saves and restores the values of its storable
/// parameters; answers the scripting methods "add...", "remove" and
/// "lookup".
///
/// Ownership: one reference to each parameter of the main list and of each
/// group (groups are owned). The controller is lent; a parameter that
/// leaves the container (or outlives it through another reference) no
/// longer names it. Add operations answer the parameter lent (the
/// container's reference is the only one). GUI thread only.
class ParamContainer : public Object, public IController {
  DECLARE_CLASS(ParamContainer, Object)
 public:
  static constexpr int kGrowthStep = 5;
  /// The tag of the first parameter a script adds (one more per parameter
  /// already in the main list).
  static constexpr int32_t kScriptTagBase = 101;

  /// Empty, without controller.
  ParamContainer() = default;
  /// The same controller, and a copy of every parameter and group in the
  /// same order (a parameter that is in several places is copied once).
  /// Each copy is adopted with its tag; an alias that stands for a parameter
  /// of other stands for that parameter's copy. The copy and other share
  /// nothing and may be destroyed in either order.
  ParamContainer(const ParamContainer& other);
  /// Releases every parameter (clearing the controller of those that name
  /// it) and destroys the groups.
  ~ParamContainer() override;

  /// IController (retained), then the Object interfaces.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// The controller given to parameters added from now on (lent). Existing
  /// parameters keep theirs.
  void setController(IParameterController* controller) { controller_ = controller; }
  IParameterController* getController() const { return controller_; }
  /// Gives every parameter (main list and groups) controller, keeping its
  /// tag, and makes it the container's controller.
  void adoptAll(IParameterController* controller);

  /// A new parameter of the family by class UID (see the class table in
  /// the implementation), else the free createParameter; null on failure.
  [[nodiscard]] virtual ObjectReference<IParameter> createParameter(const UID& classUID);

  // --- add operations: create, name, adopt and append; lent answers -----
  IParameter* addParam(const CString& name, int32_t tag);
  IParameter* addInteger(int32_t min, int32_t max, const CString& name, int32_t tag);
  IParameter* addFloat(double min, double max, const CString& name, int32_t tag);
  IParameter* addString(const CString& name, int32_t tag);
  IParameter* addList(const CString& name, int32_t tag);
  IParameter* addMenu(const CString& name, int32_t tag);
  IParameter* addColor(const CString& name, int32_t tag);
  IParameter* addCommand(const CString& commandCategory, const CString& commandName, const CString& name, int32_t tag);
  /// An ImageProvider, answered as its image interface.
  IImageProvider* addImage(const CString& name, int32_t tag);
  /// An AliasParam, answered as its alias interface (point it with
  /// setOriginal).
  IAliasParam* addAlias(const CString& name, int32_t tag);
  /// Adopts p (retained) with tag and appends it to the main list; false
  /// (nothing kept) for null or when the list cannot grow.
  [[nodiscard]] bool addParameter(IParameter* p, int32_t tag);
  /// Makes room in the main list for more parameters to come, so that a
  /// list filled at once holds no spare slots; false (nothing changed) when
  /// memory runs short, which adding copes with as before.
  bool reserve(int32_t more);

  // --- lookups (lent answers, null when nothing is found) ---
  /// "@group[index]" picks a group entry; any other text is a name in the
  /// main list (groups are not searched by name). Byte-exact.
  IParameter* lookup(const CString& name) const;
  /// As above, for a 0-terminated name (null: nothing); makes no text object.
  IParameter* lookup(const char* name) const;
  IParameter* findParameterByTag(int32_t tag) const override;
  /// The first group named name (byte-exact).
  ParamGroup* findGroup(const CString& name) const;
  /// Appends a new empty group named name (owned by the container); null
  /// when memory runs short.
  ParamGroup* addGroup(const CString& name);
  int32_t countGroups() const { return groups_.count(); }
  ParamGroup* getGroupAt(int32_t index) const { return groups_.at(index); }

  /// Takes p out of the main list without releasing it; false when absent.
  bool remove(IParameter* p);
  /// Sets kNotifyController on every parameter of the main list.
  void enableControllerNotification();

  /// Writes p's value into list under its name made valid for the list.
  /// True.
  bool storeParameter(Attributes& list, IParameter* p) const;
  /// Sets p's value (with update) from the attribute under its valid name;
  /// false, p unchanged, when there is none.
  bool restoreParameter(Attributes& list, IParameter* p) const;

  /// Stores the value of every storable (kStorable) parameter of the main
  /// list. True.
  [[nodiscard]] bool save(Storage& storage) const override;
  /// Restores every storable parameter of the main list that the list
  /// holds, with update. True.
  [[nodiscard]] bool load(const Storage& storage) override;

  // IController
  int32_t countParameters() const override { return parameters_.count(); }
  IParameter* getParameterAt(int32_t index) const override { return parameters_.at(index); }
  IParameter* findParameter(const CString& name) const override { return lookup(name); }
  /// A plain container has no named objects: null.
  IUnknown* getObject(const CString& name, const UID& classUID) override;

  /// "add", "addParam", "addFloat", "addInteger", "addString", "addList",
  /// "addMenu", "addCommand", "addColor", "addAlias", "addImage", "remove",
  /// "lookup". Properties: none.
  bool invokeMethod(Variant& result, IMessage& message) override;

 private:
  /// Steps 3 to 6 of every add: name, adopt, append; the creation
  /// reference becomes the list's. Null (p released) when p is null or could
  /// not be appended; else p, lent.
  IParameter* adopt(ObjectReference<IParameter> p, const CString& name, int32_t tag);
  /// Detaches p from this container's controller.
  void detach(IParameter* p) const;

  Core::Vector<IParameter*> parameters_{kGrowthStep};
  Core::Vector<ParamGroup*> groups_{kGrowthStep};
  IParameterController* controller_ = nullptr;
};
