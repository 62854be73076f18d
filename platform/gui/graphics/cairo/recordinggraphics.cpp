/*
 * Turns each draw call into two things handed together to the recording: a line of text for the
 * log and a lambda that repeats the call on another port. The helpers at the top build the text,
 * and the lambdas keep their own copies of the arguments, because replay runs after the caller's
 * pointers and views may be gone. Paths are copied, while images are kept alive by a counted
 * reference. Nothing is drawn here, and the port and its recording are tied by one reference held
 * for the port's lifetime.
 */
#include "platform/gui/graphics/cairo/recordinggraphics.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/colortext.h"
#include "platform/gui/graphics/cairo/cairopath.h"
#include "platform/gui/iimage.h"

namespace {

std::string color(uint32_t c) {
  char buffer[16];
  ColorToText(c, buffer, sizeof buffer, 0);
  return buffer;
}

// %g keeps six significant digits, so 0.5 gives "0.5" and 1234567 gives "1.23457e+06". Only the
// text is rounded; replay uses the captured value.
std::string number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

std::string rect(const Rect& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
         std::to_string(r.bottom);
}

std::string point(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

std::string brush(const Brush& b) {
  if (b.kind == Brush::kLinearGradient)
    return "gradient " + color(b.color) + " " + number(b.start.x) + " " + number(b.start.y) + " " + color(b.endColor) +
           " " + number(b.end.x) + " " + number(b.end.y);
  return color(b.color);
}

std::string pen(const Pen& p) { return color(p.color) + " " + number(p.width); }

// extra1, extra2 and secondText do not appear in the text, so two calls that differ only there log
// alike, though replay passes on the whole font.
std::string font(const Font& f) {
  return "\"" + (f.faceName.empty() ? std::string("default") : f.faceName) + "\" " + number(f.size) + " " +
         std::to_string(f.style);
}

// A null pointer is logged as "-", which keeps it distinct from default options, logged as
// "opacity 1 mode 0".
std::string options(const ImageOptions* o) {
  return o ? "opacity " + number(o->opacity) + " mode " + std::to_string(o->mode) : "-";
}

// Counted objects kept alive by a recorded call.
template <class T>
std::shared_ptr<T> hold(T* object) {
  // Takes one reference that all copies of the shared_ptr share, so copying a lambda does not
  // retain again; the last copy to go releases it.
  if (object) object->retain();
  return std::shared_ptr<T>(object, [](T* o) {
    // A shared_ptr built from a null pointer with a deleter still calls that deleter, so the check
    // is needed.
    if (o) o->release();
  });
}

// Like hold, but without a retain: it takes over the reference the caller already owns. Using hold
// on a fresh copy would leak it.
template <class T>
std::shared_ptr<T> adopt(T* object) {
  return std::shared_ptr<T>(object, [](T* o) {
    if (o) o->release();
  });
}

}  // namespace

// recording must not be null: it is used unchecked here, in the destructor and by the recording
// calls.
RecordingGraphics::RecordingGraphics(GraphicsRecording* recording) : recording_(recording) { recording_->retain(); }

RecordingGraphics::~RecordingGraphics() { recording_->release(); }

void RecordingGraphics::setFlags(int32_t flags) {
  // Kept here as well, since getFlags has no target port to ask. Replay sets the flags on the
  // target and does not restore the earlier ones.
  flags_ = flags;
  recording_->add("setFlags " + std::to_string(flags), [flags](IGraphics& g) { g.setFlags(flags); });
}

void RecordingGraphics::fillRect(const Rect& r, const Brush& b) {
  recording_->add("fillRect " + rect(r) + " " + brush(b), [r, b](IGraphics& g) { g.fillRect(r, b); });
}

void RecordingGraphics::frameRect(const Rect& r, const Pen& p) {
  recording_->add("frameRect " + rect(r) + " " + pen(p), [r, p](IGraphics& g) { g.frameRect(r, p); });
}

void RecordingGraphics::drawLine(Point from, Point to, const Pen& p) {
  recording_->add("drawLine " + point(from) + " " + point(to) + " " + pen(p),
                  [from, to, p](IGraphics& g) { g.drawLine(from, to, p); });
}

void RecordingGraphics::drawLines(const Point* points, int32_t count, const Pen& p) {
  std::vector<Point> copy;
  // A null array or a count of 0 or less records an empty list, logged as "drawLines 0" and the
  // pen.
  if (points && count > 0) copy.assign(points, points + count);
  std::string text = "drawLines " + std::to_string(copy.size());
  for (Point q : copy) text += " " + point(q);
  recording_->add(text + " " + pen(p),
                  [copy, p](IGraphics& g) { g.drawLines(copy.data(), static_cast<int32_t>(copy.size()), p); });
}

void RecordingGraphics::fillEllipse(const Rect& r, const Brush& b) {
  recording_->add("fillEllipse " + rect(r) + " " + brush(b), [r, b](IGraphics& g) { g.fillEllipse(r, b); });
}

void RecordingGraphics::drawEllipse(const Rect& r, const Pen& p) {
  recording_->add("drawEllipse " + rect(r) + " " + pen(p), [r, p](IGraphics& g) { g.drawEllipse(r, p); });
}

void RecordingGraphics::strokePath(IGraphicsPath* path, const Pen& p) {
  // The path is only lent for the call and may be changed or reset afterwards, so the recording
  // keeps a copy of its own.
  auto copy = adopt<IGraphicsPath>(CairoPath::copyOf(path));
  CairoPath* cp = CairoPath::from(copy.get());
  recording_->add("strokePath [" + (cp ? cp->describe() : std::string()) + "] " + pen(p),
                  [copy, p](IGraphics& g) { g.strokePath(copy.get(), p); });
}

void RecordingGraphics::fillPath(IGraphicsPath* path, const Brush& b) {
  auto copy = adopt<IGraphicsPath>(CairoPath::copyOf(path));
  CairoPath* cp = CairoPath::from(copy.get());
  recording_->add("fillPath [" + (cp ? cp->describe() : std::string()) + "] " + brush(b),
                  [copy, b](IGraphics& g) { g.fillPath(copy.get(), b); });
}

void RecordingGraphics::drawText(const Rect& r, std::string_view text, const Font& f, const Brush& b,
                                 int32_t alignment) {
  // The view may point into a buffer that ends with the call; the lambda needs an owned string.
  // Quotes inside the text are logged unescaped.
  std::string t(text);
  recording_->add(
      "drawText " + rect(r) + " \"" + t + "\" " + font(f) + " " + brush(b) + " " + std::to_string(alignment),
      [r, t, f, b, alignment](IGraphics& g) { g.drawText(r, t, f, b, alignment); });
}

void RecordingGraphics::drawTextBox(const Rect& r, std::string_view text, const Font& f, const Brush& b, int32_t opts) {
  std::string t(text);
  recording_->add("drawTextBox " + rect(r) + " \"" + t + "\" " + font(f) + " " + brush(b) + " " + std::to_string(opts),
                  [r, t, f, b, opts](IGraphics& g) { g.drawTextBox(r, t, f, b, opts); });
}

void RecordingGraphics::drawImage(IImage* image, const Rect& source, const Rect& destination, const ImageOptions* o) {
  auto held = hold(image);
  // The options are copied because the pointer is only lent, and the flag remembers whether there
  // was one, so replay passes null again where null was given.
  bool hasOptions = o != nullptr;
  ImageOptions copy = o ? *o : ImageOptions{};
  // The size is read at recording time, whereas the pixels are not copied: replay draws what the
  // image holds then.
  std::string size = image ? std::to_string(image->getWidth()) + "x" + std::to_string(image->getHeight()) : "null";
  recording_->add("drawImage " + size + " " + rect(source) + " " + rect(destination) + " " + options(o),
                  [held, source, destination, hasOptions, copy](IGraphics& g) {
                    g.drawImage(held.get(), source, destination, hasOptions ? &copy : nullptr);
                  });
}

void RecordingGraphics::drawImageAt(IImage* image, Point p, const ImageOptions* o) {
  auto held = hold(image);
  bool hasOptions = o != nullptr;
  ImageOptions copy = o ? *o : ImageOptions{};
  std::string size = image ? std::to_string(image->getWidth()) + "x" + std::to_string(image->getHeight()) : "null";
  recording_->add("drawImageAt " + size + " " + point(p) + " " + options(o), [held, p, hasOptions, copy](IGraphics& g) {
    g.drawImageAt(held.get(), p, hasOptions ? &copy : nullptr);
  });
}
