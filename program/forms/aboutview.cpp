/*
 * Gathers the about box's text from the running application, measures it and paints it.
 * applicationLines() builds the lines, the constructor passes them to sizeFor() for the view's
 * bounds, and draw() later paints the stored copies. Measuring and painting must use the same
 * fonts, margin and line height, or lines no longer fit.
 */
#include "program/forms/aboutview.h"

#include <algorithm>

#include "appshell/application/application.h"
#include "core/attributes/attributes.h"
#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/graphics/igraphics.h"
#include "platform/gui/graphics/textalignment.h"
#include "platform/gui/views/drawevent.h"
#include "program/forms/formstyle.h"
#include "speakers/app/speakerapp.h"

DEFINE_CLASS(AboutView, UserControl, "AboutView");

namespace {

constexpr int32_t kMargin = 16;

}  // namespace

AboutView::AboutView() = default;

// The base class is initialised before the members, so sizeFor() reads lines while it is still
// full; the move into lines_ comes afterwards.
AboutView::AboutView(std::vector<std::string> lines, const std::string& head)
    : UserControl(sizeFor(lines, head), StyleFlags{}, String(("About " + head).c_str(), TextEncoding::UTF8)),
      lines_(std::move(lines)),
      head_(head) {}

AboutView::AboutView(const AboutView& other) : UserControl(other) {}

std::vector<std::string> AboutView::applicationLines() {
  std::vector<std::string> lines;
  Application* app = Application::getCurrent();
  // Without a running application the list stays empty, and sizeFor() then allows for the head
  // alone.
  if (!app) return lines;
  if (IParameter* version = app->findParameter(CString(SpeakerApp::kNameAndVersionParam))) {
    String text;
    version->toString(text);
    lines.push_back(toUtf8(text));
  }
  lines.emplace_back(kWhat);
  Attributes variables;
  app->setVariables(variables);
  String company, year;
  (void)variables.getString(CString("APPCOMPANY"), company);
  (void)variables.getString(CString("COPYYEAR"), year);
  if (!company.isEmpty()) lines.push_back("Copyright " + toUtf8(year) + " " + toUtf8(company));
  return lines;
}

Rect AboutView::sizeFor(const std::vector<std::string>& lines, const std::string& head) {
  int32_t width = FormStyle::textWidth(head, FormStyle::font(15, true));
  for (const std::string& line : lines) width = std::max(width, FormStyle::textWidth(line, FormStyle::font(10)));
  // The width never falls below 360. Three lines need a height of 40 + 3 * 22 + 16 = 122; draw()
  // starts them at 44 and ends at 110, which leaves 12 pixels free below.
  return Rect{0, 0, std::max(width + 2 * kMargin, 360),
              kHeadHeight + static_cast<int32_t>(lines.size()) * kLineHeight + kMargin};
}

void AboutView::draw(const DrawEvent& event) {
  IGraphics* g = event.graphics;
  if (!g) return;
  using namespace FormStyle;
  const Rect client = getClientRect();
  drawPage(*g, client, kHeadHeight, head_, 15, kMargin);
  int32_t top = kHeadHeight + 4;
  for (size_t i = 0; i < lines_.size(); ++i, top += kLineHeight)
    drawFitted(*g, Rect{kMargin, top, client.right - kMargin, top + kLineHeight}, lines_[i], font(10),
               i == 0 ? kText : kDim, kAlignLeft | kAlignVCenter);
}
