// Every record the network library receives or is given to send is checked
// against its code's layout before anybody reads it. The library knows the
// layouts of its own records (transportrecords.h); the layer above it enters
// the layouts of the protocol's records here at start-up, through its
// library registration, before any manager runs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Korvalis::ZEL {

// Checks the fields of one fixed record whose size already matches its
// code's layout: text fields terminated within their size, counts within
// the record. Answers null when the record is sound, else a short reason
// (a static text). `record` is lent for the call and suitably aligned.
using RecordCheck = const char* (*)(const void* record);

// Enters the layout of the records with `code`: their fixed size and the
// check of their fields (null: the size alone). Entering the same layout
// again does nothing. Answers false, entering nothing, for a message or
// file-transfer code, a size outside 16..kLargestFixedRecord, a code already
// entered with another layout, or when the table of layouts is full.
// Not synchronised: call at start-up, before any manager runs.
[[nodiscard]] bool addRecordLayout(uint32_t code, uint32_t size, RecordCheck check);

// The fixed size of a record with this code: 24 for message records, the
// size of the library's own and of the entered layouts, 0 for codes without
// a layout, whose records are header-only or opaque.
uint32_t fixedPacketSize(uint32_t code);

// Checks a received fixed record (not a message record) of `length` bytes:
// the size field must equal both `length` and the code's fixed size (codes
// without a layout: 16 to kLargestFixedRecord bytes), and the fields must
// pass the layout's check. `record` must be suitably aligned. Answers null
// when the record is sound, else a short reason (a static text).
[[nodiscard]] const char* checkFixedRecord(const void* record, size_t length);

}  // namespace Korvalis::ZEL
