#pragma once
// The desktop variant of the application's platform hooks: besides the
// alert hook, a first hook and an alert listener, which it withdraws from
// the alert service when the application terminates.

#include "appshell/application/applicationspecifics.h"

class Win32ApplicationSpecifics : public ApplicationSpecifics {
  DECLARE_CLASS(Win32ApplicationSpecifics, ApplicationSpecifics)
 public:
  Win32ApplicationSpecifics() = default;
  /// A copy holds no hook of its own.
  Win32ApplicationSpecifics(const Win32ApplicationSpecifics& other);
  /// Releases both hook references.
  ~Win32ApplicationSpecifics() override;

  /// Removes the alert listener from the alert service and releases it
  /// (when set), then the ApplicationSpecifics termination.
  tresult terminate() override;

  /// Keeps hook (retained).
  void setFirstHook(IUnknown* hook);
  IUnknown* getFirstHook() const { return firstHook_; }
  /// Adds listener (retained) to the alert service and keeps it.
  void setAlertListener(IUnknown* listener);
  IUnknown* getAlertListener() const { return alertListener_; }

 private:
  IUnknown* firstHook_ = nullptr;      // retained
  IUnknown* alertListener_ = nullptr;  // retained
};
