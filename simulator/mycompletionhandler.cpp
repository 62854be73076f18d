/*
 * Reports finished file work on standard output, flushing each line at once and showing a null
 * path as empty quotes.
 */
#include "simulator/mycompletionhandler.h"

#include <cstdio>

void MyCompletionHandler::saveCompleted(const char* path) {
  std::printf("Save file \"%s\" completed\n", path ? path : "");
  std::fflush(stdout);
}

void MyCompletionHandler::loadCompleted(Core::IO::MemoryStream*, const char* path) {
  std::printf("Load file \"%s\" completed\n", path ? path : "");
  std::fflush(stdout);
}
