#pragma once
// Reading an image a theme names: its file (or built-in resource) read
// whole, within IGraphicsHelper::kMaxImageData, and decoded as PNG.

class IImage;
class ITheme;

/// The image name of theme as a new image (count 1 for the caller), or
/// null when the theme has no such image or it cannot be read.
IImage* loadThemeImage(const ITheme* theme, const char* name);
