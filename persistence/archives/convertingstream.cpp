#include "persistence/archives/convertingstream.h"

#include "core/object/debug.h"
#include "persistence/archives/jsonarchive.h"

ConvertingStream::ConvertingStream(bool toBinary) : toBinary_(toBinary) {}

ConvertingStream::~ConvertingStream() {
  if (target_) finish();
}

tresult ConvertingStream::queryInterface(const UID& iid, void** out) {
  return provideInterface<IChainedStream>(this, iid, out, IStream::iid, IUnknown::iid) ? kResultOk : noInterface(out);
}

void ConvertingStream::setTarget(IStream* target) { target_.assign(target); }

void ConvertingStream::finish() {
  // Taken first, so the conversion runs once even if finishing comes back.
  ObjectReference<IStream> target = std::move(target_);
  if (!target) return;
  bool converted = toBinary_ ? JsonArchive::convertJsonToUbjson(target.get(), &memory_)
                             : JsonArchive::convertUbjsonToJson(target.get(), &memory_);
  // finish reports nothing to its caller; a failed conversion is at least
  // not silent.
  if (!converted)
    debugWarning("Converting stream: the received %s did not convert\n", toBinary_ ? "JSON text" : "UBJSON");
  if (auto chained = queryReference<IChainedStream>(target.get())) chained->finish();
}
