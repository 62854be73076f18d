#include "persistence/archives/convertingstream.h"

#include "core/object/debug.h"
#include "persistence/archives/jsonarchive.h"

ConvertingStream::ConvertingStream(bool toBinary) : toBinary_(toBinary) {}

ConvertingStream::~ConvertingStream() {
  if (target_) finish();
}

tresult ConvertingStream::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IChainedStream>(this, iid, out, IStream::iid, IUnknown::iid)) return kResultOk;
  return noInterface(out);
}

void ConvertingStream::setTarget(IStream* target) {
  IStream* old = target_;
  target_ = retainOf(target);
  if (old) old->release();
}

void ConvertingStream::finish() {
  // Taken first, so the conversion runs once even if finishing comes back.
  IStream* target = target_;
  target_ = nullptr;
  if (!target) return;
  bool converted = toBinary_ ? JsonArchive::convertJsonToUbjson(target, &memory_)
                             : JsonArchive::convertUbjsonToJson(target, &memory_);
  // finish reports nothing to its caller; a failed conversion is at least
  // not silent.
  if (!converted)
    debugWarning("Converting stream: the received %s did not convert\n", toBinary_ ? "JSON text" : "UBJSON");
  if (IChainedStream* chained = queryInterfaceOf<IChainedStream>(target)) {
    chained->finish();
    chained->release();
  }
  target->release();
}
