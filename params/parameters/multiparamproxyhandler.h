#pragma once

#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "params/parameters/interfacevector.h"
#include "params/parameters/iparameter.h"

/// Ties one master parameter to a list of targets: the master shows the
/// targets' combined value (smallest, largest, or whether any is above its
/// minimum) and a change of the master with update goes to every enabled
/// target. A target's change is combined later: it posts
/// "syncProxyParameter" to the handler, so many changes make one sync.
///
/// Holds one reference to the master and to each target, observes the
/// targets, and is the master's controller while set (setMaster). The outer
/// controller is lent. GUI thread only.
class MultiParamProxyHandler : public Object, public IParameterController {
  DECLARE_CLASS(MultiParamProxyHandler, Object)
 public:
  enum Mode : int32_t { kMinimum = 0, kMaximum = 1, kAnyAboveMinimum = 2 };

  /// No master, no targets, mode kMinimum.
  MultiParamProxyHandler() = default;
  /// The same master (retained; its controller stays the source), a copy
  /// of the targets (each retained and observed), mode and outer controller.
  MultiParamProxyHandler(const MultiParamProxyHandler& other);
  /// Stops observing and releases the targets, drops pending messages,
  /// releases the master.
  ~MultiParamProxyHandler() override;

  /// IParameterController (retained), then the Object interfaces.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// Retains master, makes this handler its controller (keeping its tag)
  /// and releases the previous one; null clears.
  void setMaster(IParameter* master);
  IParameter* getMaster() const { return master_.get(); }
  /// Retains and observes target, then schedules a sync. False for null or
  /// when memory runs out.
  [[nodiscard]] bool addTarget(IParameter* target);
  int32_t countTargets() const { return targets_.count(); }
  void setMode(int32_t mode) { mode_ = mode; }
  int32_t getMode() const { return mode_; }
  /// Told of the master's changes and edits (lent; forgotten when it is
  /// destroyed first).
  void setOuterController(IParameterController* controller);

  /// Targets to master: enables the master when there are targets and sets
  /// it (without update) to their combined value.
  void sync();
  /// Master to targets: each enabled target takes the master's value (in
  /// kAnyAboveMinimum its own minimum) with update.
  void distribute();

  // IParameterController
  /// The master's change: the outer controller, then distribute; true. Any
  /// other parameter: false.
  bool paramChanged(IParameter* parameter) override;
  void paramEdit(IParameter* parameter, bool begin) override;

  /// "syncProxyParameter" runs sync; "changed" of a parameter posts it.
  void notify(ISubject* subject, IMessage& message) override;

 private:
  void postSync();

  ObjectReference<IParameter> master_;
  InterfaceVector<IParameter> targets_{5};
  int32_t mode_ = kMinimum;
  IParameterController* outerController_ = nullptr;
};
