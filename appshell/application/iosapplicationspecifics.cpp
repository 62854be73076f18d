/*
 * Supplies only the class definition; all behaviour is inherited from ApplicationSpecifics.
 */
#include "appshell/application/iosapplicationspecifics.h"

DEFINE_CLASS(IosApplicationSpecifics, ApplicationSpecifics, "IosApplicationSpecifics");
