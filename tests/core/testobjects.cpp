/*
 * Registers Probe with the class system and zeroes its destruction counter.
 */
#include "testobjects.h"

DEFINE_CLASS(Probe, Object, "Probe");
int Probe::destroyed = 0;
