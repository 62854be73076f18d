#pragma once
// A child component of the application that holds the platform's hooks into
// the GUI library's alert service, and withdraws them when the application
// terminates. Named "ApplicationSpecifics"; created by name through its
// variants (Win32ApplicationSpecifics is the one the application makes).

#include "params/components/component.h"

class ApplicationSpecifics : public Component {
  DECLARE_CLASS(ApplicationSpecifics, Component)
 public:
  ApplicationSpecifics();
  /// A copy holds no hook of its own.
  ApplicationSpecifics(const ApplicationSpecifics& other);
  ~ApplicationSpecifics() override;

  /// Withdraws alertHook from the alert service and releases it (when set),
  /// then Component::terminate.
  tresult terminate() override;

  /// Hands hook (retained) to the alert service and keeps it; null
  /// withdraws nothing (terminate does that).
  void setAlertHook(IUnknown* hook);
  IUnknown* getAlertHook() const { return alertHook_; }

 private:
  IUnknown* alertHook_ = nullptr;  // retained
};
