// The Adler-32 checksum that ends every zlib stream, computed with the
// processor's vector instructions where it has them: the compressed file
// transfers check every byte they carry, and zlib's own loop would cost
// them as much as a second copy of the data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Korvalis::ZEL {

// The checksum of size bytes at data continued from adler (1 for none
// yet); the same value as zlib's adler32(). data may be null when size is 0.
uint32_t updateAdler32(uint32_t adler, const uint8_t* data, size_t size);

}  // namespace Korvalis::ZEL
