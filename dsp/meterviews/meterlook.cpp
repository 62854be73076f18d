#include "dsp/meterviews/meterlook.h"

#include "dsp/meters/meterdisplaymodel.h"
#include "dsp/styles/pixelmath.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/views/ivisualstyle.h"

namespace {

constexpr uint32_t kRed = Color::make(255, 0, 0);
constexpr uint32_t kYellow = Color::make(255, 255, 0);
constexpr uint32_t kGreen = Color::make(0, 255, 0);

}  // namespace

void MeterLook::read(const IVisualStyle* style, const MeterDisplayModel* model, int32_t width, int32_t height,
                     int32_t channels) {
  auto color = [style](const char* name, uint32_t fallback) {
    return style ? style->getColor(name, fallback) : fallback;
  };
  auto metric = [style](const char* name, float fallback) {
    return style ? style->getMetric(name, fallback) : fallback;
  };
  auto image = [style](const char* name) { return ObjectReference<IImage>(style ? style->getImage(name) : nullptr); };
  const uint32_t flags = model ? model->getFlags() : 0;
  layout.read(style, width, height, channels);
  scale = ScaleStyle();
  scale.read(style);
  scale.setMarkSource(model ? model->getScaleCurve() : nullptr);
  backColor = color("backcolor", Color::kBlack);
  const bool stereo = model && ((flags & MeterModelFlags::kLoudness) || model->getChannelCount() > 1);
  backImage = image(stereo ? "backimage" : "monobackimage");
  fixedStripes = image("fixedmeterstripes");
  overlay = image(layout.vertical ? "overlay.vertical" : "overlay.horizontal");
  minBand = color("minband", kGreen);
  warnBand = color("threshwarnband", kYellow);
  clipBand = color("threshclipband", kRed);
  maxBand = color("maxband", kRed);
  minDot = color("mindot", kGreen);
  warnDot = color("threshwarndot", kYellow);
  clipDot = color("threshclipdot", kRed);
  maxDot = color("maxdot", kRed);
  if (flags & MeterModelFlags::kKSystem) {
    minBand = color("ksysminband", kGreen);
    warnBand = color("ksysthreshwarnband", kYellow);
    clipBand = color("ksysthreshclipband", kRed);
  } else if (flags & MeterModelFlags::kLoudness) {
    clipBand = color("ebu.threshclipband", kYellow);
    warnBand = color("ebu.threshwarnband", warnBand);
    minBand = color("ebu.minband", minBand);
    maxBand = color("ebu.maxdot", maxBand);
    clipDot = color("ebu.threshclipdot", kYellow);
    warnDot = color("ebu.threshwarndot", warnBand);
    minDot = color("ebu.mindot", minBand);
  }
  bandGridOpacity = metric("bandgridopacity", 0.15f);
  gradientOpacity = metric("gradientopacity", 0.5f);
  noGradient = PixelMath::truncToPixel(metric("nogradient", 0.f)) != 0;
  cached = metric("cached", 0.f) != 0.f;
}
