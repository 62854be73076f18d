#include "rooms/presets/presetcontentfilter.h"

#include <cstring>
#include <string_view>

DEFINE_CLASS(PresetContentFilter, Object, "PresetContentFilter");

tresult PresetContentFilter::queryInterface(const UID& iid, void** out) {
  return provideInterface<IStorageFilter>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

bool PresetContentFilter::accept(const char* kind, const char* name) {
  if (!kind || !name) return false;
  const std::string_view n(name);
  if (std::strcmp(kind, "Component") == 0) return n != "output";
  // An output-channel link switch copies one channel's settings onto the
  // other when it turns on: it belongs to the output section.
  if (std::strcmp(kind, "Parameter") == 0)
    return n.find("amplevel") == std::string_view::npos && n.find("contour") == std::string_view::npos &&
           n != "ctrl_id" && !n.starts_with("linkCh");
  return false;
}
