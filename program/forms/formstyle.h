#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gui/graphics/color.h"
#include "platform/gui/graphics/font.h"
#include "platform/guivalues/rect.h"

class IGraphics;

/// The look the program's own forms share: the colours of the dark panel
/// and its controls, and the drawing of buttons and of texts that must be
/// read whole. Texts are light on the dark backgrounds; a disabled one is
/// dimmer but still readable.
namespace FormStyle {
constexpr uint32_t kBack = Color::make(0x1E, 0x22, 0x27);
constexpr uint32_t kControl = Color::make(0x2B, 0x30, 0x38);
constexpr uint32_t kText = Color::make(0xE8, 0xEA, 0xED);
constexpr uint32_t kDim = Color::make(0xA9, 0xB0, 0xBA);
constexpr uint32_t kDisabledText = Color::make(0x9A, 0xA0, 0xA8);
constexpr uint32_t kButton = Color::make(0x3D, 0x6F, 0xA5);
constexpr uint32_t kButtonDisabled = Color::make(0x33, 0x39, 0x42);
constexpr uint32_t kOn = Color::make(0x2E, 0x7D, 0x4F);
constexpr uint32_t kSelected = Color::make(0x30, 0x50, 0x6E);
constexpr uint32_t kWarning = Color::make(0xF2, 0xB8, 0x4B);

/// The font of the forms' texts at size (points).
Font font(float size, bool bold = false);
/// The width text takes in font (view units, rounded up).
int32_t textWidth(std::string_view text, const Font& font);
/// text as it fits width in font: whole when it fits, else shortened with
/// an ellipsis at its end, so a cut text never reads as another value.
std::string fitted(std::string_view text, int32_t width, const Font& font);
/// Draws text into r fitted to its width (see fitted).
void drawFitted(IGraphics& g, const Rect& r, std::string_view text, const Font& font, uint32_t color,
                int32_t alignment);
/// Draws a form's background over client and its head line (text fitted,
/// in bold at size, from margin) over the top height.
void drawPage(IGraphics& g, const Rect& client, int32_t height, std::string_view head, float size, int32_t margin = 12);
/// Draws a button: label centred on the button colour, or dimmed when not
/// enabled; on marks a switched-on state.
void drawButton(IGraphics& g, const Rect& r, std::string_view label, bool enabled, bool on = false);
}  // namespace FormStyle
