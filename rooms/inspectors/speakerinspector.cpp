/*
 * Decides which speaker the editor window works on and keeps that choice in step with the speaker
 * list. Messages from the observed list pass through notify to onNetworkMessage, which calls
 * setFocusItem; that updates the preset list's family, the window and the observers. The inherited
 * preset commands reach the right speaker because getInspectedComponent answers from the focus. A
 * change of the kShowSpeakerProps parameter opens or closes the form window in paramChanged.
 */
#include "rooms/inspectors/speakerinspector.h"

#include "appshell/commands/staticcommandlist.h"
#include "core/signals/message.h"
#include "params/components/commandmsg.h"
#include "params/components/runtimeenvironment.h"
#include "platform/gui/services/formwindows.h"
#include "rooms/presets/presetlistmodel.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/network/speakernetworkitem.h"
#include "speakers/network/speakernetworkmanager.h"

DEFINE_CLASS_ABSTRACT(SpeakerInspector, Inspector, "SpeakerInspector");

const CommandRow<SpeakerInspector> SpeakerInspector::kDevCommands[] = {
    {kCategory, "Save Dev Preset", &SpeakerInspector::saveDevPreset, 0, StaticCommandList::kDevelopment, nullptr},
    {kCategory, "Load Dev Preset", &SpeakerInspector::loadDevPreset, 0, StaticCommandList::kDevelopment, nullptr},
    {kCategory, "Ok Dev Preset", &SpeakerInspector::okDevPreset, 0, StaticCommandList::kDevelopment, nullptr},
    {nullptr, nullptr, nullptr, 0, 0, nullptr},
};

void SpeakerInspector::registerCommands() { StaticCommandList::addRows(kDevCommands); }

SpeakerInspector::SpeakerInspector()
    : Inspector(String(kName), String("spk"), String("Speaker")),
      devPresets_(makeList(String("developer"), String("tune"))) {
  ParamContainer& params = getParams();
  (void)params.addParam(CString("showSpeakerProps"), kShowSpeakerProps);
  (void)params.addParam(CString("closeEditor"), kCloseEditor);
  (void)addObject(CString("speakerDevPresetsList"), static_cast<IObject*>(devPresets_));
}

SpeakerInspector::~SpeakerInspector() {
  // The link is cut while this object is still whole; otherwise the list would keep a pointer to a
  // freed observer.
  followNetwork(nullptr);
  devPresets_->release();
}

void SpeakerInspector::followNetwork(SpeakerNetworkManager* manager) {
  // At most one list is observed at a time. The early return keeps a repeated call from
  // registering this observer twice.
  if (manager == network_) return;
  if (network_) network_->removeObserver(asObserver());
  network_ = manager;
  if (network_) network_->addObserver(asObserver());
}

tresult SpeakerInspector::initialize(IUnknown* context) {
  // A list chosen earlier through followNetwork is kept; the process-wide one is only the default.
  // After terminate the link is null, so initializing again follows the default.
  if (!network_) followNetwork(SpeakerNetworkManager::instance());
  // Only the speaker presets get the images; the developer list draws the
  // text marks.
  return Inspector::initialize(context);
}

tresult SpeakerInspector::terminate() {
  followNetwork(nullptr);
  // The focus is dropped directly, not through setFocusItem, so this step sends no
  // "propertyChanged" and neither closes nor remakes the window.
  focusItem_.reset();
  return Inspector::terminate();
}

// --- the focus --------------------------------------------------------------------

SpeakerComponent* SpeakerInspector::getInspectedComponent() const {
  SpeakerNetworkItem* item = focusItem_.get();
  return item ? item->getSpeakerComponent() : nullptr;
}

void SpeakerInspector::setFocusItem(SpeakerNetworkItem* item) {
  if (item == focusItem_.get()) return;
  // The new focus is stored before anything else, because the family below, a remade window and
  // the observers all depend on what this object answers.
  focusItem_.assign(item);
  // The speaker's own family's presets come first, the others apart.
  SpeakerComponent* target = getInspectedComponent();
  getPresetList().setFamily(target ? PresetListModel::familyOf(*target) : String());
  if (!focusItem_) {
    hideSpeakerProps();
  } else if (FormWindows::instance().isOpen(kForm)) {
    // An open window shows one speaker for its whole life: aimed at another,
    // the inspector gets a window made for that one.
    FormWindows::instance().closeWindow(kForm);
    FormWindows::instance().openWindow(kForm);
  }
  Message changed(CString("propertyChanged"));
  signal(changed);
}

void SpeakerInspector::hideSpeakerProps() {
  // Writing the parameter with update, instead of closing the form directly, keeps its value at 0
  // and lets paramChanged close the window.
  if (IParameter* show = findParameterByTag(kShowSpeakerProps)) show->setValue(Variant(0), true);
}

void SpeakerInspector::notify(ISubject* subject, IMessage& message) {
  if (network_ && subject == network_->asSubject()) {
    onNetworkMessage(message);
    return;
  }
  Inspector::notify(subject, message);
}

void SpeakerInspector::onNetworkMessage(IMessage& message) {
  const CString& id = message.getID();
  if (id == Signals::kDestroyed) {
    // The list goes with every item in it.
    network_->removeObserver(asObserver());
    // Cleared before the focus is dropped, so that neither the observers told by setFocusItem nor
    // the destructor can reach a list that is going.
    network_ = nullptr;
    setFocusItem(nullptr);
    return;
  }
  if (id != "selectionChanged" && id != "itemRemoved") return;
  // A message with no argument, or with one that is not a speaker item, gives null here, and both
  // branches then do nothing.
  auto* item = message.getArgCount() > 0 ? unknownCast<SpeakerNetworkItem>(message.getArg(0).asObject()) : nullptr;
  if (id == "selectionChanged") {
    // An open inspector stays on its speaker: only aiming it moves it.
    if (item && item->isSelected() && !FormWindows::instance().isOpen(kForm)) setFocusItem(item);
  } else if (item && item == focusItem_.get()) {
    // Reached only for the item in focus; removing another speaker leaves the window and the focus
    // alone.
    setFocusItem(nullptr);
  }
}

// --- Component ------------------------------------------------------------------------

bool SpeakerInspector::interpretCommand(const CommandMsg& command) {
  if (dispatchCommandRows(*this, kDevCommands, command)) return true;
  return Inspector::interpretCommand(command);
}

bool SpeakerInspector::paramChanged(IParameter* parameter) {
  if (!parameter) return false;
  switch (parameter->getTag()) {
    case kShowSpeakerProps: {
      Variant value;
      if (parameter->getValue(value).asInt() != 0)
        FormWindows::instance().openWindow(kForm);
      else
        FormWindows::instance().closeWindow(kForm);
      Message props(CString("SpeakerProps"));
      signal(props);
      return false;
    }
    case kCloseEditor:
      hideSpeakerProps();
      return false;
    default:
      return Inspector::paramChanged(parameter);
  }
}

bool SpeakerInspector::getProperty(Variant& value, const CString& name) {
  if (name == "hasSpeaker") {
    value = focusItem_.get() != nullptr;
    return true;
  }
  return Inspector::getProperty(value, name);
}

ObjectNode* SpeakerInspector::findChild(const String& name) const {
  if (name.compare(String("focusItem")) == 0) return focusItem_.get();
  return Inspector::findChild(name);
}

bool SpeakerInspector::saveDevPreset(const CommandMsg&) { return true; }
bool SpeakerInspector::loadDevPreset(const CommandMsg&) { return true; }
bool SpeakerInspector::okDevPreset(const CommandMsg&) { return true; }
