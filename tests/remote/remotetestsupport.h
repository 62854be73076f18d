#pragma once
// What the remote tests share: the libraries registered as the program
// entry does, stand-ins for the product's component classes, a temporary
// folder for model files, a log of the debug channel, and small file and
// clock helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "remote/components/remotecomponent.h"
#include "remote/model/componentmodel.h"

class Component;
class Url;

/// Delivers every pending message.
void pump();
/// The steady clock in milliseconds.
int64_t nowMs();
/// The bytes of the file at path ("" when it cannot be read).
std::string readFile(const std::string& path);
/// The file url of a POSIX path.
Url fileUrl(const std::string& path);

/// A stand-in for a product component class registered by name: remembers
/// the class name it was made for and the class data it was handed.
class ProductComponent : public RemoteComponent {
  DECLARE_CLASS(ProductComponent, RemoteComponent)
 public:
  ProductComponent() = default;
  ProductComponent(const ProductComponent&) = default;
  void setClassData(const Attributes& data) override;

  std::string className;
  int classDataCalls = 0;
  std::vector<std::string> classDataNames;  ///< top-level names of the last class data
};

/// The product class names the start-up registers (all but "GEQComponent").
extern const char* const kProductClasses[];
extern const int kProductClassCount;

/// The path of name in the test folder.
std::string modelPath(const std::string& name);
/// Writes content to name in the test folder; answers the file's path.
std::string writeModelFile(const std::string& name, const std::string& content);
/// A document loaded from xml written to name ("" when the load failed:
/// ok tells).
ObjectReference<ComponentModel> loadModel(const std::string& name, const std::string& xml, bool* ok = nullptr);
/// "<zel:ComponentModel ...>" + body + "</zel:ComponentModel>".
std::string modelText(const std::string& body);

/// Collects what goes to the debug channel while it lives.
class DebugLog {
 public:
  DebugLog();
  ~DebugLog();
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;
  /// True when a printed line contains part.
  bool contains(const std::string& part) const;
  std::vector<std::string> lines;
};

/// A component built as a device tree's root is: an empty name.
ObjectReference<RemoteComponent> makeRoot();
/// The descendant at a "/" path (lent), or null.
Component* childAt(Component* root, const char* path);
