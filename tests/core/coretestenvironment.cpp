// Every core test program registers the core library first, as the program
// entry does.
#include <gtest/gtest.h>

#include "core/corelibrary.h"

namespace {
class CoreEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { CoreLibrary::registerLibrary(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new CoreEnvironment);
}  // namespace
