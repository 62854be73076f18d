#pragma once
// An object kept as a file of its own: its file type, and writing and
// reading itself as a whole document on a stream.

#include "platform/text/istream.h"

class FileType;

class IStorable : public IUnknown {
 public:
  static constexpr UID iid{0xB131B242, 0xBFF4, 0x446F, 0x96, 0xE4, 0xEC, 0x19, 0xDF, 0xAD, 0x11, 0xE6};

  /// out becomes the object's file type; true.
  virtual bool getFileType(FileType& out) = 0;
  /// Writes the object as a document on stream (lent).
  [[nodiscard]] virtual bool saveToStream(IStream* stream) = 0;
  /// Reads the object from the document on stream (lent).
  [[nodiscard]] virtual bool loadFromStream(IStream* stream) = 0;

 protected:
  ~IStorable() = default;
};
