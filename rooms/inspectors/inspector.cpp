/*
 * Runs the preset panel that the editor windows share: naming and saving a preset, loading one,
 * and setting the equalizer and notch blocks back to defaults. Commands arrive through
 * interpretCommand and are matched against kPresetCommands; a typed name arrives through
 * paramChanged. Handlers that need a speaker ask getInspectedComponent at that moment, so a
 * derived class chooses the target by overriding it. The naming record is built on the preset
 * list, and loading takes its selection from that same list.
 */
#include "rooms/inspectors/inspector.h"

#include <string>
#include <vector>

#include "appshell/commands/staticcommandlist.h"
#include "core/attributes/attributes.h"
#include "core/signals/message.h"
#include "params/components/commandmsg.h"
#include "params/components/runtimeenvironment.h"
#include "persistence/urls/url.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/ialert.h"
#include "platform/gui/iimage.h"
#include "platform/gui/itheme.h"
#include "platform/gui/themeimage.h"
#include "remote/components/universalcomponent.h"
#include "rooms/presets/presetcontentfilter.h"
#include "rooms/presets/presetlistmodel.h"
#include "speakers/app/userdocumentsfolder.h"
#include "speakers/components/resetnotice.h"
#include "speakers/components/speakercomponent.h"
#include "speakers/components/speakerrootcomponent.h"

DEFINE_CLASS_ABSTRACT(Inspector, Component, "Inspector");

// Category and name are repeated as text in the constructor's button table, so a renamed row must
// be renamed there too, or its button sends a command that no row here answers. The row of nulls
// closes the table.
const CommandRow<Inspector> Inspector::kPresetCommands[] = {
    {kCategory, "Save Preset", &Inspector::savePreset, 0, 0, nullptr},
    {kCategory, "Load Preset", &Inspector::loadPreset, 0, 0, nullptr},
    {kCategory, "Delete Preset", &Inspector::deletePreset, 0, 0, nullptr},
    {kCategory, "Cancel Preset", &Inspector::cancelPreset, 0, StaticCommandList::kHidden, nullptr},
    {kCategory, "Ok Preset", &Inspector::okPreset, 0, StaticCommandList::kHidden, nullptr},
    {kCategory, "Reset EQ", &Inspector::resetEq, 0, 0, nullptr},
    {kCategory, "Reset Notch", &Inspector::resetNotch, 0, 0, nullptr},
    {nullptr, nullptr, nullptr, 0, 0, nullptr},
};

namespace {

/// The image name of theme (an ITheme; null without theme or image).
ObjectReference<IImage> themeImage(IUnknown* theme, const char* name) {
  // Both results arrive already counted, so they are adopted, not retained again; the theme's
  // reference is dropped on return.
  auto t = ObjectReference<ITheme>::adopt(queryInterfaceOf<ITheme>(theme));
  return adoptReference(loadThemeImage(t.get(), name));
}

/// Every storable setting of block and of its sub-blocks to the default its
/// device means, with update (so the defaults reach the device); the user
/// hears which settings had none and stayed.
bool resetBlock(UniversalComponent* block) {
  // A null block leaves this list empty, and the answer is still true, so the command counts as
  // handled.
  std::vector<CString> left;
  if (block) block->resetToDefaults(&left);
  ResetNotice::tell(left);
  return true;
}

void tellUnreadable(const String& title) {
  ObjectReference<IAlert> alert = createAlert();
  if (!alert) return;
  String text("The preset \"");
  text.append(title);
  text.append(String("\" could not be loaded: the file cannot be read or is not a preset."));
  alert->setMessage(text.data(), AlertKind::kError);
  (void)alert->run();
}

}  // namespace

void Inspector::registerCommands() { StaticCommandList::addRows(kPresetCommands); }

bool Inspector::getPresetsFolder(const String& kindFolder, Url& out) {
  Url url;
  if (!UserDocumentsFolder::locate(String(kPresetsFolder), url)) return false;
  (void)url.descend(kindFolder, UrlType::Folder);
  out = url;
  return true;
}

PresetListModel* Inspector::makeList(const String& kindFolder, const String& extension) {
  auto list = makeObject<PresetListModel>();
  Url folder;
  // When the folder cannot be located, the list goes without setup but is still created, which
  // keeps presets_ non-null for later use.
  if (getPresetsFolder(kindFolder, folder)) list->setup(extension, folder, makeObject<PresetContentFilter>().get());
  list->rescan();
  return list.detach();
}

// Members are initialised in declaration order, and editor_ is built from the list, so presets_
// has to stay declared before it.
Inspector::Inspector(const String& name, const String& kind, const String& typeTitle)
    : Component(name, String()),
      kind_(kind),
      typeTitle_(typeTitle),
      presets_(makeList(kind, kind)),
      editor_(*presets_) {
  ParamContainer& params = getParams();
  struct CommandParamRow {
    const char* name;
    const char* command;
  };
  static constexpr CommandParamRow kPanel[] = {
      {kSavePreset, "Save Preset"}, {kLoadPreset, "Load Preset"},     {"deletePreset", "Delete Preset"},
      {"okPreset", "Ok Preset"},    {kCancelPreset, "Cancel Preset"}, {kResetEq, "Reset EQ"},
      {kResetNotch, "Reset Notch"},
  };
  for (const CommandParamRow& row : kPanel)
    (void)params.addCommand(CString(kCategory), CString(row.command), CString(row.name), 0);
  IParameter* newName = params.addString(CString(kNewPresetNameParam), kNewPresetName);
  // The flag makes a commit signal even when the text did not change, so accepting the proposed
  // name as it stands still reaches paramChanged.
  if (newName) newName->setFlag(ParamFlags::kSignalAlways, true);
  IParameter* showEdit = params.addParam(CString("showPresetEdit"), kShowPresetEdit);
  (void)params.addParam(CString("showNotch"), kShowNotch);
  (void)params.addCommand(CString(kCategory), CString("Save Dev Preset"), CString("saveDevPreset"), 0);
  (void)params.addCommand(CString(kCategory), CString("Load Dev Preset"), CString("loadDevPreset"), 0);
  (void)params.addCommand(CString(kCategory), CString("Ok Dev Preset"), CString("okDevPreset"), 0);
  editor_.bind(showEdit, newName);
  (void)addObject(CString("presetsList"), static_cast<IObject*>(presets_));
}

Inspector::~Inspector() {
  // Observers are told first, while the list and the other members still exist. The release then
  // gives back the reference that makeList handed over.
  Message destroyed{CString(Signals::kDestroyed)};
  signal(destroyed);
  presets_->release();
}

void Inspector::giveListImages(PresetListModel& list) const {
  IUnknown* theme = getTheme();
  list.setImages(themeImage(theme, "deleteIcon").get(), themeImage(theme, "deleteConfirmIcon").get());
}

tresult Inspector::initialize(IUnknown* context) {
  giveListImages(*presets_);
  return Component::initialize(context);
}

bool Inspector::checkCommandCategory(const CString& category) const {
  return category == kCategory || Component::checkCommandCategory(category);
}

bool Inspector::interpretCommand(const CommandMsg& command) {
  if (dispatchCommandRows(*this, kPresetCommands, command)) return true;
  return Component::interpretCommand(command);
}

bool Inspector::paramChanged(IParameter* parameter) {
  if (!parameter || parameter->getTag() != kNewPresetName) return false;
  if (SpeakerComponent* target = getInspectedComponent()) (void)editor_.finish(*target);
  return true;
}

// --- the preset panel -----------------------------------------------------------

bool Inspector::savePreset(const CommandMsg& command) {
  // A check must change nothing, so it is answered before the naming begins. With the type title
  // "Speaker", a real run proposes the name "My Speaker".
  if (command.checkOnly) return true;
  String base("My ");
  base.append(typeTitle_);
  return editor_.begin(base);
}

bool Inspector::okPreset(const CommandMsg& command) {
  if (command.checkOnly) return true;
  if (SpeakerComponent* target = getInspectedComponent()) (void)editor_.finish(*target);
  return true;
}

bool Inspector::cancelPreset(const CommandMsg& command) {
  if (command.checkOnly) return true;
  editor_.cancel();
  return true;
}

bool Inspector::loadPreset(const CommandMsg& command) {
  if (command.checkOnly) return true;
  presets_->setDeleteState(PresetListModel::kIdle);
  SpeakerComponent* target = getInspectedComponent();
  ListViewItem* selected = presets_->getSelectedPreset();
  if (!target || !selected || selected->getTitle().isEmpty()) return false;
  const String title = selected->getTitle();
  Url file;
  if (!presets_->getPresetFile(title, file)) return false;
  // The file is read into an object of its own before the speaker is touched, so a failed read
  // leaves the settings alone.
  auto document = makeObject<Attributes>();
  if (!PresetListModel::readDocument(file, *document)) {
    tellUnreadable(title);
    return false;
  }
  // The question comes before the wait below, so the user answers at once, and the number of
  // lacking settings is taken now, not when the state arrives.
  if (!confirmOtherFamily(*target, title, *document)) return true;  // answered no: nothing changes
  // The preset's values mean the device's own list entries and ranges:
  // they wait for the device's state.
  SpeakerRootComponent* root = SpeakerRootComponent::above(target);
  if (root && !root->holdsDeviceState()) {
    // The callback may run after this method has returned, when another speaker may be in focus.
    // The captured references keep the list, the speaker and the document alive and tie the load
    // to the speaker chosen now. True here means accepted, not yet applied.
    ObjectReference<PresetListModel> presets(presets_);
    ObjectReference<SpeakerComponent> speaker(target);
    root->whenStateApplied(nullptr,
                           [presets, speaker, document] { (void)presets->applyDocument(*speaker, *document); });
    return true;
  }
  return presets_->applyDocument(*target, *document);
}

bool Inspector::confirmOtherFamily(SpeakerComponent& target, const String& title, const Attributes& document) const {
  String family, model;
  PresetListModel::getOrigin(document, family, model);
  if (family.isEmpty() || family == PresetListModel::familyOf(target)) return true;
  const int32_t count = presets_->countLacking(target, document);
  ObjectReference<IAlert> alert = createAlert();
  if (!alert) return false;
  String text("The preset \"");
  text.append(title);
  text.append(String("\" was saved from another kind of speaker ("));
  text.append(model.isEmpty() ? family : model);
  text.append(String(").\nLoading it leaves "));
  text.append(String(std::to_string(count).c_str()));
  // A count of 1 reads "1 setting it does not hold as it is"; 0 and 3 take the plural.
  text.append(String(count == 1 ? " setting it does not hold as it is." : " settings it does not hold as they are."));
  text.append(String("\nLoad it anyway?"));
  alert->setQuestion(text.data(), AlertKind::kPlain);
  // Only the result 0 counts as yes; any other way of ending the question blocks the load.
  return alert->run() == 0;
}

bool Inspector::deletePreset(const CommandMsg& command) {
  // Deleting is the list's own gesture; the button only stands there.
  return command.checkOnly;
}

bool Inspector::resetEq(const CommandMsg& command) {
  if (command.checkOnly) return true;
  SpeakerComponent* target = getInspectedComponent();
  if (!target) return false;
  // The switch is optional: a speaker without this parameter goes straight to the block reset.
  // Where present, it is set to 1 before the defaults are written.
  if (IParameter* on = target->findParameter(CString("remote_peq_on"))) on->setValue(Variant(1), true);
  return resetBlock(target->getInputEq());
}

bool Inspector::resetNotch(const CommandMsg& command) {
  if (command.checkOnly) return true;
  SpeakerComponent* target = getInspectedComponent();
  if (!target) return false;
  return resetBlock(target->getNotchEq());
}
