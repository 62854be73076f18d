/*
 * Supplies the two places where the JSON archive's work meets the UBJSON library: the binary flag
 * picks writer option 2, otherwise 0.
 */
#include "persistence/archives/ubjsonarchive.h"

#include "core/object/objectreference.h"
#include "persistence/archives/jsonarchivereader.h"
#include "platform/text/jsonlibrary.h"

ObjectReference<IAttributeHandler> UBJsonArchive::createWriter() {
  return adoptReference(UBJsonWrite(getStream(), (getFlags() & kBinaryOption) ? 2 : 0));
}

tresult UBJsonArchive::parse(Reader& reader) { return UBJsonParse(getStream(), &reader); }
