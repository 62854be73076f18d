// dovrin-control: the desktop application (headless so far).
//
// Starts, takes the single-instance lock, runs the framework's start-up and
// its run loop, and quits on File|Quit, SIGINT or SIGTERM (saving its
// settings); SIGUSR1 restarts it. A second start while it runs exits at
// once with 0. While it runs it lists every speaker on the network, mirrors
// its tree both ways and keeps it subscribed.

#include "appshell/startup/programentry.h"
#include "program/productstartup.h"

int main(int argc, char** argv) { return ProgramEntry::run(argc, argv, ProductStartup::steps()); }
