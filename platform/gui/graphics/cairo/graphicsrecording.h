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
  /// Answered by queryInterface with the GraphicsRecording itself (retained).
  static constexpr UID kClassUid{0x4E27A1D8, 0x93C5, 0x4B60, 0x8F, 0x2D, 0x61, 0xB0, 0x7E, 0x14, 0xC9, 0x35};

  GraphicsRecording() = default;
  /// recording as a GraphicsRecording, lent; null for null or another kind.
  static GraphicsRecording* from(IGraphicsRecording* recording);

  tresult queryInterface(const UID& iid, void** out) override;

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
