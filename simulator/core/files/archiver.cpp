/*
 * Connects an attribute tree to a stream through events: save lets the tree emit into a writer,
 * and load lets a reader drive a builder that fills the tree. The format given at construction
 * decides both directions and is not detected from the bytes; a value other than kBinaryJson means
 * JSON text.
 */
#include "simulator/core/files/archiver.h"

#include "simulator/core/attributes/attributes.h"
#include "simulator/core/attributes/attributesbuilder.h"
#include "simulator/core/json/binaryreader.h"
#include "simulator/core/json/binarywriter.h"
#include "simulator/core/json/jsonreader.h"
#include "simulator/core/json/jsonwriter.h"

namespace Core {
namespace Portable {

Archiver::Archiver(Core::IO::Stream& stream, int format, int flags) : stream(stream), format(format), flags(flags) {}

bool Archiver::save(const Attributes& attributes) {
  if (format == kBinaryJson) {
    Core::Text::Json::BinaryWriter writer(stream);
    bool ok = attributes.emit(writer);
    return writer.isOk() && ok;
  }
  Core::Text::Json::Writer writer(stream, (flags & kCompact) != 0);
  bool ok = attributes.emit(writer);
  // flush stands first so that it runs even when emit failed.
  return writer.flush() && ok;
}

bool Archiver::load(Attributes& attributes) {
  attributes.removeAll();
  AttributesBuilder builder(attributes);
  ErrorHandler errorHandler;
  if (format == kBinaryJson) {
    Core::Text::Json::BinaryReader reader(stream, builder, &errorHandler);
    return reader.parseDocument();
  }
  Core::Text::Json::Reader reader(stream, builder, &errorHandler);
  return reader.parseDocument();
}

}  // namespace Portable
}  // namespace Core
