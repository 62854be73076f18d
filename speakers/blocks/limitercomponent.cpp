/*
 * Only registers the class by name; all behaviour comes from RemoteComponent.
 */
#include "speakers/blocks/limitercomponent.h"

DEFINE_CLASS(LimiterComponent, RemoteComponent, "LimiterComponent");
