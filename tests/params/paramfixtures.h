#pragma once
// Test doubles shared by the parameter tests: an observer that records what
// it hears, a controller that records its callbacks, and a formatter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formatters/valueformatter.h"
#include "core/object/object.h"
#include "core/signals/message.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/system/kernel/signalhandler.h"
#include "testlibraries.h"
#include "tests/support/pumpuntilquiet.h"

inline void pump() { pumpUntilQuiet(SignalHandler::instance()); }

/// Records the ids of the messages it is notified of, in order.
class Recorder : public Object {
 public:
  std::vector<std::string> heard;
  std::vector<std::string>* shared = nullptr;  ///< also appended here, with a prefix
  const char* prefix = "";
  IUnknown* watched = nullptr;

  void watch(Object& subject) {
    watched = subject.asUnknown();
    subject.addObserver(asObserver());
  }
  ~Recorder() override {
    if (watched) removeObserverOf(watched, asObserver());
  }
  void notify(ISubject*, IMessage& message) override {
    heard.push_back(message.getID().str());
    if (message.getID() == "destroyed") watched = nullptr;  // it is going
    if (shared) shared->push_back(std::string(prefix) + message.getID().str());
  }
  int count(const char* id) const {
    int n = 0;
    for (const std::string& h : heard) n += h == id;
    return n;
  }
};

/// A controller recording paramChanged (with the value the parameter held at
/// that moment) and paramEdit; its observer interface records too.
class TestController : public Object, public IParameterController {
 public:
  std::vector<Variant> changedValues;
  std::vector<bool> edits;
  std::vector<std::string>* shared = nullptr;

  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<IParameterController>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)

  bool paramChanged(IParameter* parameter) override {
    Variant v;
    parameter->getValue(v);
    changedValues.push_back(v);
    return true;
  }
  void paramEdit(IParameter*, bool begin) override { edits.push_back(begin); }
  void notify(ISubject*, IMessage& message) override {
    if (shared) shared->push_back(std::string("controller:") + message.getID().str());
  }
  IParameterController* asController() { return static_cast<IParameterController*>(this); }
};

/// A formatter printing "<value> u" (or "n=<normalised>" when it works on
/// normalised values) and scanning a number.
class TestFormatter : public ValueFormatter {
 public:
  explicit TestFormatter(bool normalized) : ValueFormatter("test"), normalized_(normalized) {}
  int32_t getFlags() const override { return normalized_ ? IFormatter::kNormalized : 0; }
  bool print(String& out, const Variant& value) const override {
    String t;
    value.toString(t);
    out = String(normalized_ ? "n=" : "");
    out.append(t);
    if (!normalized_) out.append(String(" u"));
    return true;
  }
  bool scan(Variant& value, const String& in) const override {
    double d = 0;
    if (!in.getFloatValue(d)) return false;
    value = d;
    return true;
  }

 private:
  bool normalized_;
};

class ParamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerTestLibraries();
    pump();
  }
  void TearDown() override { pump(); }
};
