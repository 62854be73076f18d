#pragma once
// The sprite of the headless GUI library: it keeps where it is and whether
// it shows, and paints itself into a bitmap on request.

#include "platform/gui/views/isprite.h"
#include "platform/text/unknownimplementation.h"

class IBitmap;

class Sprite final : public UnknownImplementation<ISprite> {
 public:
  Sprite() = default;
  /// Enters the class with the plug-in manager (ISprite::kClassId).
  static void registerClass();

  void setDrawable(ISpriteDrawable* drawable) override;
  void place(INativeView* view, const Rect& size, int32_t flags) override;
  void moveTo(Point p) override { position_ = p; }
  void show() override { visible_ = true; }
  void hide() override { visible_ = false; }
  bool isVisible() const override { return visible_; }
  Point getPosition() const override { return position_; }

  const Rect& getSize() const { return size_; }
  INativeView* getView() const { return view_; }
  /// A new bitmap (count 1) of the sprite's size with the drawable's
  /// painting; null without size or drawable.
  IBitmap* render() const;

 private:
  ~Sprite() override;
  ISpriteDrawable* drawable_ = nullptr;
  INativeView* view_ = nullptr;
  Rect size_;
  Point position_;
  bool visible_ = false;
};
