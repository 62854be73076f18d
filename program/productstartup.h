#pragma once
// What Dovrin Control adds to the shell's start-up (ProgramEntry): the
// component-model and DSP libraries, the component model itself, and the
// discovery of the speakers on the network, which runs from the end of the
// application's start-up until right before its shutdown.

#include <cstdint>

#include "appshell/startup/programentry.h"

class SpeakerNetworkManager;

class ProductStartup {
 public:
  /// After the runtime (900): discovery starts once the application's
  /// start-up has run, and stops before its shutdown runs.
  static constexpr int32_t kDiscoveryOrder = 950;

  /// registerLibraries and createProduct, for ProgramEntry::run.
  static ProductSteps steps();

  /// The device protocol's and the DSP libraries (the DSP component classes
  /// with the component factory registry), and the discovery's initializer
  /// and terminator. Runs once.
  static void registerLibraries();
  /// Loads the shipped component model; a failure is reported on the
  /// console and the program goes on (speakers then get empty trees).
  static void createProduct();

  /// Initializer: a new SpeakerNetworkManager, kept by the class registry
  /// until the framework terminates, starts discovery (the library's report
  /// lines, among them the speakers that come and go, appear on the
  /// console). True, also when the network library did not start: the
  /// application runs without speakers then.
  static bool startDiscovery();
  /// Terminator: stops discovery (the items say goodbye to their devices).
  static void stopDiscovery();
  /// The running manager (lent), or null.
  static SpeakerNetworkManager* getNetworkManager();
};
