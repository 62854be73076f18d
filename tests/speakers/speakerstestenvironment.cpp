// Every speaker test program registers the libraries in the order of the
// program entry and loads the shipped component model, as the application
// does before it finds a speaker.
#include <gtest/gtest.h>

#include "params/components/componentfactoryregistry.h"
#include "remote/remotelibrary.h"
#include "speakers/speakerslibrary.h"

namespace {
class SpeakersEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    SpeakersLibrary::registerLibrary();
    (void)SpeakersLibrary::registerComponents(*ComponentFactoryRegistry::instance());
    ASSERT_TRUE(RemoteLibrary::loadComponentModel());
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SpeakersEnvironment);
}  // namespace
