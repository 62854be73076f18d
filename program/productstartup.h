#pragma once
// What Dovrin Control adds to the shell's start-up (ProgramEntry): the
// libraries above the shell, the application object with the speaker
// component classes, the component model and the process-wide objects of
// the speakers and rooms. Discovery runs from the application's start-up
// until its shutdown (SpeakerApp).

#include "appshell/startup/programentry.h"

class ProductStartup {
 public:
  /// The program's help page, installed beside it (F1 shows it).
  static constexpr const char* kHelpFile = "dovrin-control-help.html";

  /// registerLibraries and createApplication, for ProgramEntry::run.
  static ProductSteps steps();

  /// The device protocol's, the DSP, the speaker and the rooms libraries,
  /// in that order. Runs once.
  static void registerLibraries();
};

/// The product's start-up entry: makes the SpeakerApp (the runtime root
/// keeps it), registers the speaker DSP component classes by name, loads
/// the component model "vemladefs.xml" from the program's resources (a
/// failure is reported on the console; speakers then get empty trees) and
/// makes the speaker inspector, the group inspector, the venue manager and
/// the speaker link manager, in that order; then names the help page
/// beside the program (kHelpFile) as the help's contents.
void createSpeakerApp();
