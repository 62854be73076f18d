#include "testobjects.h"

DEFINE_CLASS(Probe, Object, "Probe", nullptr);
int Probe::destroyed = 0;
