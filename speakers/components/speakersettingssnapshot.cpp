#include "speakers/components/speakersettingssnapshot.h"

#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/storage/memorystreamobject.h"
#include "core/storage/storage.h"
#include "persistence/archives/jsonarchive.h"
#include "remote/components/universalcomponent.h"
#include "speakers/components/speakersettingsfilter.h"

namespace {

/// Runs one save or load of component over attributes, with a speaker
/// settings filter in the archive's options. The archive only carries the
/// options: nothing is written to or read from its stream.
template <class Operation>
void withSettingsFilter(Attributes& attributes, Operation operation) {
  auto filter = makeObject<SpeakerSettingsFilter>();
  auto options = makeObject<Attributes>();
  options->setObject(CString("filter"), filter.get(), IAttributeList::kShare);
  auto stream = makeObject<MemoryStreamObject>();
  JsonArchive archive(stream.get());
  archive.setContext(options.get());
  Storage storage(attributes, &archive);
  operation(storage);
}

}  // namespace

void saveComponentSettings(UniversalComponent& component, Attributes& attributes) {
  // The filtered save answers true throughout; the snapshot is whatever it wrote.
  withSettingsFilter(attributes, [&](Storage& storage) { (void)component.save(storage); });
}

void loadComponentSettings(UniversalComponent& component, Attributes& attributes) {
  withSettingsFilter(attributes, [&](Storage& storage) { (void)component.load(storage); });
}
