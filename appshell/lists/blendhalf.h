#pragma once
// Half of one colour over another, as disabled list cells show their text:
// each colour channel c = clamp(c x 128/255 + trunc(clamp(other.c x 0.5))),
// alpha = clamp(alpha x 128/255 + 127), clamped to 0..255 and truncated to
// bytes. The factor is 128/255 (0.50196), not 0.5: opaque white over black
// gives channels 128.

#include <cstdint>

uint32_t blendHalf(uint32_t color, uint32_t other);
