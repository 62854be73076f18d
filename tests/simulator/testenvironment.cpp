// Every per-user folder of this test program points into a temporary
// folder, so that nothing the tests run writes into the user's home.

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/testhome.h"

namespace {

class TemporaryHome : public ::testing::Environment {
 public:
  void SetUp() override { home = std::make_unique<TestHome>("plindor-home"); }
  void TearDown() override { home.reset(); }

 private:
  std::unique_ptr<TestHome> home;
};

const auto* environment = ::testing::AddGlobalTestEnvironment(new TemporaryHome);

}  // namespace
