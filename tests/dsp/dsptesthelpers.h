#pragma once

#include <string>

#include "core/text/string.h"
#include "core/text/utf8.h"
