/* A native plug-in that refuses to load. */
#include <stdint.h>

int32_t PlugInMain(int32_t reason) { return reason == 1 ? 0 : 1; }
