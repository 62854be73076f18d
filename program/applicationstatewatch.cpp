/*
 * Runs the sleep watcher around the activity watcher: started first, stopped last.
 */
#include "program/applicationstatewatch.h"

void ApplicationStateWatch::start() {
  sleep_.start();
  activity_.start();
}

void ApplicationStateWatch::stop() {
  activity_.stop();
  sleep_.stop();
}
