#pragma once
// What the DSP component tests share: class data from JSON text, a device
// root that records what its components send, an observer that records what
// a component signals, and the shipped component model's trees.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/values/variant.h"
#include "remote/components/remotecomponent.h"

class IParameter;

/// The class data a model element with this JSON text gives.
ObjectReference<Attributes> classData(const std::string& json);

/// Delivers every pending message.
void pump();

/// A device root: the remote root of the components below it; records the
/// names of the parameters whose changes reach it.
class TestRoot : public RemoteComponent {
  DECLARE_CLASS(TestRoot, RemoteComponent)
 public:
  TestRoot() = default;
  TestRoot(const TestRoot&) = default;
  IParameterController* getRemoteRoot() const override { return const_cast<TestRoot*>(this)->asParameterController(); }
  bool paramChanged(IParameter* parameter) override;
  std::vector<std::string> sent;
};

/// A root with the components a template of the shipped model builds.
ObjectReference<TestRoot> buildShipped(const char* templateName);
/// The component at path below root, when it is a T (lent).
template <class T>
T* componentAt(Component* root, const char* path) {
  IObjectNode* node = root ? root->findByPath(String(path)) : nullptr;
  return unknownCast<T>(node);
}
/// The parameter of component named name (lent).
IParameter* paramOf(Component* component, const char* name);
/// The value of p as a double.
double valueOf(IParameter* p);
/// Sets p's value with update, as a control does.
void setFromControl(IParameter* p, const Variant& value);

/// Records the messages a subject signals: their ids, and the first
/// argument as an integer ("id:arg") when there is one.
class SignalLog : public Object {
 public:
  explicit SignalLog(Object& subject);
  ~SignalLog() override;
  void notify(ISubject* subject, IMessage& message) override;
  /// How many messages of id were heard (with any argument).
  int count(const std::string& id) const;
  void clear() { heard.clear(); }
  std::vector<std::string> heard;

 private:
  Object* subject_;
};

/// What the last curve view maker call was given.
struct MadeView {
  IUnknown* source = nullptr;
  int32_t style = -1;
  int32_t variant = -1;
  int calls = 0;
};
extern MadeView gMadeView;
/// A view maker that records into gMadeView and answers a new Object.
IUnknown* recordView(IUnknown* source, const Rect& bounds, int32_t style, int32_t variant);
