/*
 * Fills a MeterLook from the style: layout and scale first, then the background images, then the
 * plain band and dot colours, some of which a K-System or loudness model then replaces. A null
 * model gives the mono background and the plain colours. Colours read early serve as defaults for
 * later ones, so the order of the reads matters.
 */
#include "dsp/meterviews/meterlook.h"

#include "appshell/views/visualstyle.h"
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
  const VisualStyle look(style);
  auto image = [&look](const char* name) { return ObjectReference<IImage>(look.getImage(name)); };
  const uint32_t flags = model ? model->getFlags() : 0;
  layout.read(style, width, height, channels);
  scale = ScaleStyle();
  scale.read(style);
  // Set after the scale was replaced by a fresh ScaleStyle, which would otherwise drop it.
  scale.setMarkSource(model ? model->getScaleCurve() : nullptr);
  backColor = look.getColor("backcolor", Color::kBlack);
  // A loudness model takes the stereo background even with a single channel.
  const bool stereo = model && ((flags & MeterModelFlags::kLoudness) || model->getChannelCount() > 1);
  backImage = image(stereo ? "backimage" : "monobackimage");
  fixedStripes = image("fixedmeterstripes");
  overlay = image(layout.vertical ? "overlay.vertical" : "overlay.horizontal");
  minBand = look.getColor("minband", kGreen);
  warnBand = look.getColor("threshwarnband", kYellow);
  clipBand = look.getColor("threshclipband", kRed);
  maxBand = look.getColor("maxband", kRed);
  minDot = look.getColor("mindot", kGreen);
  warnDot = look.getColor("threshwarndot", kYellow);
  clipDot = look.getColor("threshclipdot", kRed);
  maxDot = look.getColor("maxdot", kRed);
  // K-System wins when both flags are set; maxBand and the four dot colours then keep their plain
  // values.
  if (flags & MeterModelFlags::kKSystem) {
    minBand = look.getColor("ksysminband", kGreen);
    warnBand = look.getColor("ksysthreshwarnband", kYellow);
    clipBand = look.getColor("ksysthreshclipband", kRed);
  } else if (flags & MeterModelFlags::kLoudness) {
    clipBand = look.getColor("ebu.threshclipband", kYellow);
    warnBand = look.getColor("ebu.threshwarnband", warnBand);
    minBand = look.getColor("ebu.minband", minBand);
    maxBand = look.getColor("ebu.maxdot", maxBand);
    clipDot = look.getColor("ebu.threshclipdot", kYellow);
    // warnBand already holds the loudness colour here, so the dot follows its band unless the
    // style names its own; minDot follows minBand the same way.
    warnDot = look.getColor("ebu.threshwarndot", warnBand);
    minDot = look.getColor("ebu.mindot", minBand);
  }
  bandGridOpacity = look.getMetric("bandgridopacity", 0.15f);
  gradientOpacity = look.getMetric("gradientopacity", 0.5f);
  noGradient = PixelMath::truncToPixel(look.getMetric("nogradient", 0.f)) != 0;
  cached = look.getMetric("cached", 0.f) != 0.f;
}
