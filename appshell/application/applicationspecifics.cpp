/*
 * Keeps one reference to the hook installed in Alert and, on termination, withdraws it there
 * before letting go of it.
 */
#include "appshell/application/applicationspecifics.h"

#include "platform/gui/alert.h"

DEFINE_CLASS(ApplicationSpecifics, Component, "ApplicationSpecifics");

ApplicationSpecifics::ApplicationSpecifics() : Component(String(u"ApplicationSpecifics"), String()) {}

ApplicationSpecifics::ApplicationSpecifics(const ApplicationSpecifics& other) : Component(other) {}

ApplicationSpecifics::~ApplicationSpecifics() { releaseAndClear(alertHook_); }

void ApplicationSpecifics::setAlertHook(IUnknown* hook) {
  if (!hook) return;
  IUnknown* old = alertHook_;
  // The new hook is retained before the old one is released, so setting the same hook twice cannot
  // destroy it.
  alertHook_ = retainOf(hook);
  if (old) old->release();
  Alert::setHook(hook);
}

tresult ApplicationSpecifics::terminate() {
  if (alertHook_) {
    Alert::setHook(nullptr);
    releaseAndClear(alertHook_);
  }
  return Component::terminate();
}
