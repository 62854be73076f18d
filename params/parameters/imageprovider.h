#pragma once

#include "core/object/objectreference.h"
#include "params/parameters/iimageprovider.h"
#include "params/parameters/objectholder.h"
#include "params/parameters/parameter.h"

/// A parameter that carries an image for views to draw. Holds one reference
/// to the image and one to a held object (which nothing reads). Otherwise a
/// toggle: text from fromString clears the image, toString is always empty.
class ImageProvider : public Parameter, public IImageProvider {
  DECLARE_CLASS(ImageProvider, Parameter)
 public:
  explicit ImageProvider(const CString& name = CString());
  /// Holds its own reference to the same image and shares the held object.
  ImageProvider(const ImageProvider& other);
  /// Releases the image.
  ~ImageProvider() override;

  /// IImageProvider, IObjectHolder, then as Parameter.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Parameter)

  int32_t getType() const override { return ParamType::kImage; }
  /// An object Variant owning a reference to the image (null when none).
  Variant& getValue(Variant& out) const override;
  /// An object that answers IImage becomes the image; anything else removes
  /// it.
  void setValue(const Variant& value, bool update) override;
  /// Always the empty text.
  void valueToString(String& out, const Variant& value) const override;

  // IImageProvider
  IImage* getImage() const override { return image_.get(); }
  void setImage(IImage* image, bool update) override;

  /// "setImage" (image [, update]), then the Parameter methods.
  bool invokeMethod(Variant& result, IMessage& message) override;

 private:
  ObjectHolder holder_{static_cast<IParameter*>(this)};
  ObjectReference<IImage> image_;
};
