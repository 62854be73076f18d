/*
 * Looks up the text font, with UserControl's shared default as the fallback.
 */
#include "appshell/views/visualstyle.h"

#include "appshell/views/usercontrol.h"

Font VisualStyle::getTextFont() const { return getFont("textfont", UserControl::getDefaultFont()); }
