/*
 * Answers null on each call, so callers must manage without an editor.
 */
#include "appshell/options/keycommandeditor.h"

IUnknown* createKeyCommandEditor() { return nullptr; }
