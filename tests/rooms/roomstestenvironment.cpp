// Every room test program registers the libraries first, in the order of the
// program entry, and loads the shipped component model (the group settings
// and the speakers are built from it).
#include <gtest/gtest.h>

#include <memory>

#include "remote/remotelibrary.h"
#include "rooms/roomslibrary.h"
#include "tests/support/testhome.h"

namespace {
class RoomsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    home_ = std::make_unique<TestHome>("rooms-tests");
    RoomsLibrary::registerLibrary();
    ASSERT_TRUE(RemoteLibrary::loadComponentModel());
  }
  void TearDown() override { home_.reset(); }

 private:
  std::unique_ptr<TestHome> home_;
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new RoomsEnvironment);
}  // namespace
