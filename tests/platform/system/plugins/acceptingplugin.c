/* A native plug-in that loads and counts its calls. */
#include <stdint.h>

static int32_t calls[3];

int32_t PlugInMain(int32_t reason) {
  if (reason >= 0 && reason < 3) ++calls[reason];
  return 1;
}

int32_t PlugInCalls(int32_t reason) { return reason >= 0 && reason < 3 ? calls[reason] : -1; }
