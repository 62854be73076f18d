/*
 * Presents one server description as a component with an icon and three text parameters. The
 * constructor creates the parameters, copies name and version into them and computes the hostname;
 * after a later change to the host data, updateHostname has to be called again. getProperty reads
 * the description directly, not the parameters.
 */
#include "remote/network/networkitem.h"

#include "params/parameters/iimageprovider.h"
#include "params/parameters/iparameter.h"
#include "remote/network/iserverlist.h"
#include "remote/network/networkpresentationmanager.h"

DEFINE_CLASS_ABSTRACT(NetworkItem, Component, "NetworkItem");

namespace {

void setText(IParameter* parameter, const String& text) {
  if (!parameter) return;
  parameter->setValue(Variant(text), false);
}

}  // namespace

NetworkItem::NetworkItem(ServerDescription* description)
    : Component(description->uniqueId, String()), description_(description) {
  // The parameters must exist before any text is set: setText ignores a null parameter, so the
  // reverse order would leave the fields blank without an error.
  makeParameters();
  setText(getParams().findParameterByTag(kName), description_->name);
  setText(getParams().findParameterByTag(kVersion), description_->version);
  updateHostname();
}

// manager_ and removed_ are not named here, so they start from their initialisers, null and false,
// instead of the other item's state.
NetworkItem::NetworkItem(const NetworkItem& other) : Component(other), description_(other.description_) {}

NetworkItem::~NetworkItem() = default;

void NetworkItem::makeParameters() {
  ParamContainer& params = getParams();
  (void)params.addImage(CString("icon"), kIcon);
  (void)params.addString(CString("name"), kName);
  (void)params.addString(CString("version"), kVersion);
  (void)params.addString(CString("hostname"), kHostname);
}

tresult NetworkItem::queryInterface(const UID& iid, void** out) {
  if (iid == IServerList::iid && manager_) return manager_->queryInterface(iid, out);
  return Component::queryInterface(iid, out);
}

void NetworkItem::setIcon(IImage* image) {
  if (auto provider = queryReference<IImageProvider>(getParams().findParameterByTag(kIcon)))
    provider->setImage(image, false);
}

IImage* NetworkItem::getIcon() const {
  auto provider = queryReference<IImageProvider>(getParams().findParameterByTag(kIcon));
  // The image is lent, so a caller that keeps it past a later setIcon needs its own reference.
  return provider ? provider->getImage() : nullptr;
}

void NetworkItem::updateHostname() {
  const ServerDescription& d = *description_;
  String text;
  // The order of the cases matters. Locality 2 hides the host even when it is known, and an empty
  // host name must be caught before the comparison, or the text would be the address in brackets
  // with nothing before it. Host "studio" with address "A" gives "studio (A)"; equal texts are
  // shown once.
  if (d.locality == 2)
    text = String();
  else if (d.hostName.isEmpty())
    text = d.address;
  else if (d.hostName.compare(d.address) != 0)
    text = String(d.hostName).append(String(" (")).append(d.address).append(String(")"));
  else
    text = d.hostName;
  setText(getParams().findParameterByTag(kHostname), text);
}

String NetworkItem::getHostnameText() const {
  String text;
  if (IParameter* p = getParams().findParameterByTag(kHostname)) p->toString(text);
  return text;
}

bool NetworkItem::getProperty(Variant& value, const CString& name) {
  const ServerDescription& d = *description_;
  if (name == "name") {
    value = Variant(d.name);
    return true;
  }
  if (name == "interfaceType") {
    value = d.getInterfaceType();
    return true;
  }
  if (name == "isRemote") {
    // Only locality 0 counts as remote; 1 and 2 both give 0.
    value = int32_t{d.locality == 0 ? 1 : 0};
    return true;
  }
  if (name == "hasMidiExtensions") {
    value = int32_t{(d.flags & ServerDescription::kMidiExtensions) ? 1 : 0};
    return true;
  }
  return Component::getProperty(value, name);
}
