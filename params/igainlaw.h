#pragma once
// A gain fader's law between linear gain, position and dB, found by the GUI
// library's fader controls on a parameter's curve.

#include "platform/text/iunknown.h"

class String;

class IGainLaw : public IUnknown {
 public:
  static constexpr UID iid{0x8886800A, 0x17F9, 0x4FE4, 0x92, 0x76, 0x20, 0xC0, 0x5F, 0xAC, 0x42, 0x12};

  virtual double gainToPosition(double gain) const = 0;
  virtual double positionToGain(double position) const = 0;
  virtual double gainToDb(double gain) const = 0;
  virtual double dbToGain(double db) const = 0;
  /// Replaces text with the dB text of db; true.
  virtual bool printDb(String& text, double db) const = 0;

 protected:
  ~IGainLaw() = default;
};
