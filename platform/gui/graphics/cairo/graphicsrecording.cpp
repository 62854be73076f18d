/*
 * Keeps draw calls in the order they were added, each as a text to read and a function that
 * repeats it on a given port.
 */
#include "platform/gui/graphics/cairo/graphicsrecording.h"

GraphicsRecording* GraphicsRecording::from(IGraphicsRecording* recording) {
  void* out = nullptr;
  if (!recording || recording->queryInterface(kClassUid, &out) != kResultOk) return nullptr;
  auto* r = static_cast<GraphicsRecording*>(out);
  r->release();  // lent: the caller's reference keeps it alive
  return r;
}

tresult GraphicsRecording::queryInterface(const UID& iid, void** out) {
  if (iid == kClassUid) {
    retain();
    *out = this;
    return kResultOk;
  }
  return UnknownImplementation<IGraphicsRecording>::queryInterface(iid, out);
}

const char* GraphicsRecording::getCall(int32_t index) const {
  if (index < 0 || index >= countCalls()) return nullptr;
  // Lent from the stored string: a later add or clear can invalidate the pointer.
  return calls_[static_cast<size_t>(index)].text.c_str();
}

void GraphicsRecording::replay(IGraphics& target) const {
  // Order matters, because later calls paint over earlier ones.
  for (const Call& call : calls_) call.draw(target);
}

void GraphicsRecording::add(std::string text, std::function<void(IGraphics&)> draw) {
  calls_.push_back({std::move(text), std::move(draw)});
}
