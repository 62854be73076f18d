/*
 * Adds just the class registration, leaving all behaviour to RemoteComponent.
 */
#include "speakers/blocks/multilimitercomponent.h"

DEFINE_CLASS(MultiLimiterComponent, RemoteComponent, "MultiLimiterComponent");
