#pragma once
// The general byte stream interface that archives read from and write to.
// It is declared with the text library, whose parsers and writers use it.

#include "platform/text/istream.h"
