/*
 * Carries a reference-counted image as the value of a parameter. Assigned values and the
 * "setImage" message are first queried for the image interface, then end in setImage like direct
 * calls. That method retains the new image before it signals, so listeners already see it, and
 * calls the controller last.
 */
#include "params/parameters/imageprovider.h"

#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "platform/gui/iimage.h"

namespace {
const MethodRow kImageProviderMethods[] = {
    {"setImage", "image, update", nullptr},
    {nullptr, nullptr, nullptr},
};

ObjectReference<IImage> imageOf(const Variant& value) { return queryReference<IImage>(value.asObject()); }
}  // namespace

DEFINE_CLASS(ImageProvider, Parameter, "ImageProvider", .methods = kImageProviderMethods,
             .classUID = UID(0xA0B92148, 0xA412, 0x4449, 0x9C, 0x80, 0x3E, 0x6E, 0x63, 0xA3, 0x46, 0x94));

ImageProvider::ImageProvider(const CString& name) : Parameter(name) {}

ImageProvider::ImageProvider(const ImageProvider& other) : Parameter(other), IImageProvider(), image_(other.image_) {
  // The holder is built around this parameter by its own initializer, so only the held object is
  // taken over from other.
  holder_.setObject(other.holder_.getObject());
}

ImageProvider::~ImageProvider() = default;

tresult ImageProvider::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IImageProvider>(this, iid, out) || provideInterface<IObjectHolder>(&holder_, iid, out))
    return kResultOk;
  return Parameter::queryInterface(iid, out);
}

Variant& ImageProvider::getValue(Variant& out) const {
  out.setObject(image_.get());
  // Makes out own a reference, so the answer stays valid after a later setImage replaces the
  // image.
  out.share();
  return out;
}

void ImageProvider::setValue(const Variant& value, bool update) {
  changeFlags(ParamFlags::kValueCleared, false);
  // The temporary reference lives until the end of this statement, by which time setImage has
  // retained the image.
  setImage(imageOf(value).get(), update);
}

void ImageProvider::setImage(IImage* image, bool update) {
  // Setting the same image again neither signals nor calls the controller, even with update set.
  if (image == image_.get()) return;
  image_.assign(image);
  signalChanged();
  if (update) callController();
}

void ImageProvider::valueToString(String& out, const Variant&) const { out = String(); }

bool ImageProvider::invokeMethod(Variant& result, IMessage& message) {
  if (message.getID() == "setImage") {
    auto image = imageOf(message.getArg(0));
    // The second argument is optional; without it no update is made.
    const bool update = message.getArgCount() > 1 && message.getArg(1).asInt64() != 0;
    setImage(image.get(), update);
    return true;
  }
  return Parameter::invokeMethod(result, message);
}
