#pragma once

#include <vector>

#include "simulator/messageattributes.h"

// A copy of one record as the network passed it, kept after the record
// itself is gone: the fixed record (a message record as its in-memory
// record) and, for a message record, its body.
struct CopiedRecord {
  std::vector<unsigned char> record;
  std::vector<unsigned char> body;  // message records only

  // Copies the record and a message record's body.
  static CopiedRecord of(const Korvalis::ZEL::PacketHeader* packet);

  const Korvalis::ZEL::PacketHeader& header() const {
    return *reinterpret_cast<const Korvalis::ZEL::PacketHeader*>(record.data());
  }
  template <class T>
  const T& as() const {
    return *reinterpret_cast<const T*>(record.data());
  }
  // Decodes a message record into `message`; false for other records and
  // for a body that does not decode.
  bool decode(Korvalis::ZEL::MessageAttributes& message) const;
};
