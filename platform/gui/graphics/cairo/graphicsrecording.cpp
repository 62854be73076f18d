#include "platform/gui/graphics/cairo/graphicsrecording.h"

const char* GraphicsRecording::getCall(int32_t index) const {
  if (index < 0 || index >= countCalls()) return nullptr;
  return calls_[static_cast<size_t>(index)].text.c_str();
}

void GraphicsRecording::replay(IGraphics& target) const {
  for (const Call& call : calls_) call.draw(target);
}

void GraphicsRecording::add(std::string text, std::function<void(IGraphics&)> draw) {
  calls_.push_back({std::move(text), std::move(draw)});
}
