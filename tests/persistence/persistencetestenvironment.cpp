// Every persistence test program registers the libraries first, as the
// program entry does, and the classes the archive tests create by name.
#include <gtest/gtest.h>

#include "core/corelibrary.h"
#include "core/object/classregistry.h"
#include "tests/persistence/testobjects.h"

namespace {
class PersistenceEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CoreLibrary::registerLibrary();
    ClassRegistry& registry = ClassRegistry::instance();
    registry.registerClass(TestPoint::kClassInfo);
    registry.registerClass(TestPoint3::kClassInfo);
    registry.registerClass(TestSecret::kClassInfo);
    registry.registerClass(TestBrokenPoint::kClassInfo);
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PersistenceEnvironment);
}  // namespace
