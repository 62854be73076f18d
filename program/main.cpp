// dovrin-control: the desktop application.
//
// With a display (DISPLAY or WAYLAND_DISPLAY) it shows its main window, the
// list of the speakers; without one it runs headless.
// Starts, takes the single-instance lock, runs the framework's start-up and
// its run loop, and quits on File|Quit, SIGINT or SIGTERM (saving its
// settings); SIGUSR1 restarts it. A second start while it runs exits at
// once with 0. While it runs it lists every speaker on the network, mirrors
// its tree both ways and keeps it subscribed.

#include "appshell/startup/programentry.h"
#include "program/displaystartup.h"
#include "program/productstartup.h"

int main(int argc, char** argv) {
  (void)DisplayStartup::begin();
  const int exitCode = ProgramEntry::run(argc, argv, ProductStartup::steps());
  DisplayStartup::end();
  return exitCode;
}
