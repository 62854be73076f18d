#pragma once
// A recording of draw calls (see IGraphicsRecording); RecordingGraphics
// writes into it.

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/graphics/igraphicsrecording.h"
#include "platform/text/unknownimplementation.h"

class GraphicsRecording final : public UnknownImplementation<IGraphicsRecording> {
 public:
  GraphicsRecording() = default;

  int32_t countCalls() const override { return static_cast<int32_t>(calls_.size()); }
  const char* getCall(int32_t index) const override;
  void replay(IGraphics& target) const override;
  void clear() override { calls_.clear(); }

  /// Adds one call: its text and how to draw it again.
  void add(std::string text, std::function<void(IGraphics&)> draw);

 private:
  ~GraphicsRecording() override = default;
  struct Call {
    std::string text;
    std::function<void(IGraphics&)> draw;
  };
  std::vector<Call> calls_;
};
