#pragma once

#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "platform/gui/iimage.h"
#include "platform/gui/views/ivisualstyle.h"

/// A view style seen through a recorder: every value read is answered from
/// the wrapped style (or the default) and written, with its name, into a key
/// text. Two renderings that read the same values paint the same, so the
/// key of everything a meter paints is what its render read.
///
/// Not counted (a stack object: retain and release answer 1); the wrapped
/// style is lent and may be null.
class StyleKeyRecorder final : public IVisualStyle {
 public:
  explicit StyleKeyRecorder(const IVisualStyle* style) : style_(style) {}

  tresult queryInterface(const UID&, void** out) override { return noInterface(out); }
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }

  uint32_t getColor(const char* name, uint32_t defaultColor) const override;
  Font getFont(const char* name, const Font& defaultFont) const override;
  float getMetric(const char* name, float defaultValue) const override;
  /// Images enter the key by identity: the recorder holds each one it
  /// answered, so whatever keeps the key can keep them alive with it (an
  /// address a dead image left could name another image).
  IImage* getImage(const char* name) const override;

  /// Appends a value of the caller's to the key.
  void note(const char* name, const std::string& value) const;
  const std::string& getKey() const { return key_; }
  /// The images the key names (held).
  const std::vector<ObjectReference<IImage>>& getImages() const { return images_; }

 private:
  const IVisualStyle* style_;
  mutable std::string key_;
  mutable std::vector<ObjectReference<IImage>> images_;
};
