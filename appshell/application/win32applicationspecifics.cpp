/*
 * Holds two retained hooks, of which only the listener is registered with the alert service.
 * Withdrawing it is terminate's work; the destructor just drops references.
 */
#include "appshell/application/win32applicationspecifics.h"

#include "platform/gui/alert.h"

DEFINE_CLASS(Win32ApplicationSpecifics, ApplicationSpecifics, "Win32ApplicationSpecifics");

Win32ApplicationSpecifics::Win32ApplicationSpecifics(const Win32ApplicationSpecifics& other)
    : ApplicationSpecifics(other) {}

Win32ApplicationSpecifics::~Win32ApplicationSpecifics() {
  releaseAndClear(firstHook_);
  releaseAndClear(alertListener_);
}

void Win32ApplicationSpecifics::setFirstHook(IUnknown* hook) {
  // The new hook is retained before the old one is released, so setting the same hook again cannot
  // destroy it.
  IUnknown* old = firstHook_;
  firstHook_ = retainOf(hook);
  if (old) old->release();
}

void Win32ApplicationSpecifics::setAlertListener(IUnknown* listener) {
  // The first listener stays until terminate clears it; later ones and null are ignored.
  if (!listener || alertListener_) return;
  alertListener_ = retainOf(listener);
  Alert::addListener(listener);
}

tresult Win32ApplicationSpecifics::terminate() {
  if (alertListener_) {
    Alert::removeListener(alertListener_);
    releaseAndClear(alertListener_);
  }
  return ApplicationSpecifics::terminate();
}
