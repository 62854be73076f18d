#pragma once

#include <cstdint>
#include <vector>

#include "core/object/objectnode.h"
#include "core/object/objectreference.h"
#include "core/signals/signalslot.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "params/components/icommandhandler.h"
#include "params/components/icomponent.h"
#include "params/components/icontextmenuhandler.h"
#include "params/components/icontroller.h"
#include "params/components/iviewfactory.h"
#include "params/components/paramcontainer.h"
#include "params/parameters/iparameter.h"

/// The base of every element of the component trees: a named node with a
/// title, a container of parameters whose controller it is, an initialize
/// and terminate protocol and command handling that run down the tree,
/// named auxiliary objects and a scripting face ("hasParam[", "paramValue["
/// and the other names of getProperty).
///
/// Ownership: the children (as ObjectNode), the parameters (through the
/// container), the kept context, the slots, and one reference to each named
/// object while it is registered (so nothing asked for by name can have
/// gone). GUI thread only.
class Component : public ObjectNode,
                  public IComponent,
                  public INamedObjectProvider,
                  public IController,
                  public IParameterController,
                  public IViewFactory,
                  public ICommandHandler,
                  public IContextMenuHandler {
  DECLARE_CLASS(Component, ObjectNode)
 public:
  /// Empty name and title (the class factory).
  Component() : Component(String(), String()) {}
  Component(const String& name, const String& title);
  /// A copy of the node (children cloned) and of the parameters (adopted by
  /// the copy; aliases among them stand for the copy's parameters), with the
  /// same title. The copy takes no context, slots or named objects; it and
  /// the source may be destroyed in either order.
  Component(const Component& other);
  /// Releases the context and the named objects, disconnects the slots,
  /// destroys the parameters, then the node (children released).
  ~Component() override;

  /// IComponent, INamedObjectProvider, IController, IParameterController,
  /// IViewFactory, ICommandHandler, IContextMenuHandler (each retained), then as
  /// ObjectNode.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(ObjectNode)

  // --- Object ---
  /// The parameters' values, when there are parameters. True.
  [[nodiscard]] bool load(const Storage& storage) override;
  [[nodiscard]] bool save(Storage& storage) const override;
  /// The title, or the name when the title is empty. True.
  bool toString(String& out, int32_t flags = 0) const override;
  /// The application theme (lent), null before one is loaded.
  virtual IUnknown* getTheme() const;

  // --- IComponent ---
  tresult initialize(IUnknown* context) override;
  tresult terminate() override;
  bool canTerminate() const override;

  // --- INamedObjectProvider: a plain component answers none ---
  IUnknown* getNamedObject(const CString& name) override;

  // --- IController (the container's parameters, the named objects) ---
  int32_t countParameters() const override { return params_.countParameters(); }
  IParameter* getParameterAt(int32_t index) const override { return params_.getParameterAt(index); }
  IParameter* findParameter(const CString& name) const override { return params_.findParameter(name); }
  /// The first named object of that name (lent); classUID is ignored.
  IUnknown* getObject(const CString& name, const UID& classUID) override;
  IParameter* findParameterByTag(int32_t tag) const override { return params_.findParameterByTag(tag); }

  // --- IParameterController: nothing in the base ---
  bool paramChanged(IParameter* parameter) override;
  void paramEdit(IParameter* parameter, bool begin) override;

  // --- IViewFactory: no views in the base ---
  [[nodiscard]] IUnknown* createView(const CString& name, const Variant& data, const Rect& bounds) override;

  // --- ICommandHandler ---
  /// True exactly when the component has children.
  bool checkCommandCategory(const CString& category) const override;
  /// Offers the command to each child that accepts its category; true at
  /// the first that handles it.
  bool interpretCommand(const CommandMsg& command) override;

  // --- IContextMenuHandler ---
  /// No entries: kNotImplemented.
  tresult appendContextMenu(IMenu* menu) override;

  // --- plain operations ---
  /// Bits of the component flag word.
  enum ComponentFlags : int32_t {
    kMutableComponent = 0x2,  ///< the device may announce another class for it
    kDeviceRoot = 0x4,        ///< stands for a device's root: paths below it start below it
  };
  int32_t getFlags() const { return flags_; }
  bool hasFlag(int32_t mask) const { return (flags_ & mask) != 0; }
  /// Sets or clears the bits of mask.
  void setFlag(int32_t mask, bool on) { flags_ = on ? (flags_ | mask) : (flags_ & ~mask); }

  const String& getTitle() const { return title_; }
  void setTitle(const String& title) { title_ = title; }
  /// The parameter container (lent).
  ParamContainer& getParams() { return params_; }
  const ParamContainer& getParams() const { return params_; }
  /// The kept context (lent), null outside initialize/terminate.
  IUnknown* getContext() const { return context_.get(); }
  /// The slots of the observers this component connects.
  SignalSlotList& getSlots() { return slots_; }

  /// Registers object under name (a copy of the name). The object is
  /// retained until the component goes, so whoever finds it by name never
  /// gets one that has gone: it must be a counted object (made with new),
  /// not a member embedded in the component. A name already registered
  /// keeps its first object in lookups. False for null or when memory runs
  /// out.
  [[nodiscard]] bool addObject(const CString& name, IObject* object);
  /// The direct child of that name when it is a Component (lent), or null.
  Component* findChildComponent(const String& name) const;

  /// Signals "propertyChanged" (the property name as its argument) to all
  /// observers at once.
  void signalPropertyChanged(const CString& name);
  /// signalPropertyChanged of "hasChild[" + the child's name + "]".
  void signalHasChildChanged(ObjectNode* child);
  void signalHasChildChanged(const String& childName);

  /// "name" (when not empty) and "uniqueID" (when the node has a UID).
  bool saveIdentity(Storage& storage) const;
  /// Name and UID, unless the archive is in mode "copy", or in mode "undo"
  /// while the node has a UID.
  bool loadIdentity(const Storage& storage);
  /// Each child's attributes under its name (children that save nothing are
  /// left out).
  bool saveChildren(Storage& storage) const;
  /// Each child from the list under its name; with loadMissing a child
  /// without one loads from an empty list.
  bool loadChildren(const Storage& storage, bool loadMissing);

  // --- scripting ---
  bool getProperty(Variant& value, const CString& name) override;
  /// Components take no property writes.
  bool setProperty(const CString& name, const Variant& value) override;
  /// "findParameter", "interpretCommand", "find".
  bool invokeMethod(Variant& result, IMessage& message) override;

  /// The application theme every component answers (lent), and its setter
  /// for whoever loads it (retained; null clears).
  static IUnknown* getApplicationTheme();
  static void setApplicationTheme(IUnknown* theme);

  IController* asController() { return static_cast<IController*>(this); }
  IParameterController* asParameterController() { return static_cast<IParameterController*>(this); }

 protected:
  /// Keeps context (retained; null releases the kept one) without
  /// initialising anything: for components whose children do not take part
  /// in initialize.
  void keepContext(IUnknown* context) { context_.assign(context); }

 private:
  struct NamedObject {
    CString name;
    ObjectReference<IObject> object;
  };
  /// The children, each retained (a callee may change the tree).
  std::vector<ObjectReference<ObjectNode>> childSnapshot() const;

  ObjectReference<IUnknown> context_;
  int32_t flags_ = 0;
  String title_;
  ParamContainer params_;
  SignalSlotList slots_;
  std::vector<NamedObject> objects_;
};
