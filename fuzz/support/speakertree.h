// What the targets that apply outside input to a speaker tree share: the
// application's libraries up to the speakers (and the rooms, when the
// target links them) registered in the program's order with the shipped
// component model loaded, and a speaker's whole state as text, taken and
// put back through the clipboard's JSON, so that every input starts from
// the same speaker.
#pragma once

#include <cstdlib>
#include <string>

#include "core/object/objectreference.h"
#include "fuzz/support/applicationlibraries.h"
#include "params/components/componentfactoryregistry.h"
#include "platform/system/kernel/signalhandler.h"
#include "remote/client/clipboarditem.h"
#include "remote/remotelibrary.h"
#include "speakers/speakerslibrary.h"

/// Registers the libraries up to the speakers, or up to the library whose
/// registration registerTop is (the rooms' for a target that links them;
/// each library registers what it needs first). Aborts when the component
/// model does not load.
inline void startSpeakerLibraries(void (*registerTop)() = &SpeakersLibrary::registerLibrary) {
  startApplicationLibraries();
  registerTop();
  (void)SpeakersLibrary::registerComponents(*ComponentFactoryRegistry::instance());
  if (!RemoteLibrary::loadComponentModel()) std::abort();
}

/// The text of a clipboard item's buffer.
inline std::string clipboardText(ClipboardItem& item) {
  MemoryStreamObject& buffer = item.getTextBuffer();
  return std::string(static_cast<const char*>(buffer.getData()), static_cast<size_t>(buffer.getLength()));
}

/// The text of everything component saves (no filter).
inline std::string wholeState(UniversalComponent& component) {
  auto item = makeObject<ClipboardItem>();
  if (!item->copyFromComponent(component)) std::abort();
  return clipboardText(*item);
}

/// Loads component from text as a paste would, through filter (null: no
/// filter); false when the text is refused.
inline bool pasteState(UniversalComponent& component, const std::string& text, IUnknown* filter = nullptr) {
  auto item = makeObject<ClipboardItem>();
  if (filter) item->setFilter(filter);
  item->getTextBuffer().write(text.data(), static_cast<int32_t>(text.size()));
  return item->pasteToComponent(component);
}

/// Delivers every posted message.
inline void pumpSignals() {
  while (SignalHandler::instance().pump() > 0) {
  }
}
