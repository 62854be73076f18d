/*
 * Supplies only the class definition; all behaviour is inherited from ApplicationSpecifics.
 */
#include "appshell/application/macosapplicationspecifics.h"

DEFINE_CLASS(MacOSApplicationSpecifics, ApplicationSpecifics, "MacOSApplicationSpecifics");
