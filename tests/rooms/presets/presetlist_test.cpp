// Preset files and their list: what a preset holds, which files are listed,
// how names become files (legal, unique, inside the folder, written whole),
// what a load sets and what a bad file leaves alone, and the delete gesture
// with its mark.

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "appshell/views/usercontrol.h"
#include "platform/gui/items/drawinfo.h"
#include "platform/system/files/filereplacer.h"
#include "rooms/inspectors/inspector.h"
#include "rooms/presets/presetcontentfilter.h"
#include "speakers/components/qvspeakercomponent.h"
#include "tests/appshell/listtesting.h"
#include "tests/rooms/presettesting.h"

namespace fs = std::filesystem;

namespace {

class PresetList : public PresetTest {
 protected:
  void SetUp() override {
    PresetTest::SetUp();
    list = makeObject<PresetListModel>();
    Url url;
    ASSERT_TRUE(Inspector::getPresetsFolder(String("spk"), url));
    list->setup(String("spk"), url, makeObject<PresetContentFilter>().get());
  }
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (int32_t row = 0; row < list->getItemCount(); ++row) out.push_back(PresetView::presetTitle(*list, row));
    return out;
  }
  bool save(const char* name) { return list->writePreset(*speaker, String(name, TextEncoding::UTF8)); }
  bool load(const std::string& title) {
    Url file;
    return list->getPresetFile(String(title.c_str(), TextEncoding::UTF8), file) && list->readPreset(*speaker, file);
  }
  /// The text drawn into the delete mark of row (empty: nothing but the base).
  std::string markOf(int32_t row) { return drawnText(row, 1); }
  /// The first text drawn into the cell of row and column (quoted; empty:
  /// none).
  std::string drawnText(int32_t row, int32_t column) {
    CellRecording rec;
    DrawInfo info;
    info.graphics = rec.graphics;
    info.rect = column == 0 ? Rect{0, 0, 195, 20} : Rect{195, 0, 255, 20};
    info.style.font = UserControl::getDefaultFont();
    (void)list->drawCell(ItemIndex(row), column, info);
    for (const std::string& call : rec.calls())
      if (call.rfind("drawText", 0) == 0) {
        const size_t open = call.find('"');
        return call.substr(open, call.find('"', open + 1) - open + 1);
      }
    return "";
  }

  ObjectReference<PresetListModel> list;
};

/// The settings of component and below that a preset holds, by a walk of
/// the tree: storable parameters the content filter lets through, in
/// components it lets through.
int32_t presetSettings(const ObjectNode& node) {
  const auto* component = unknownCast<Component>(const_cast<ObjectNode&>(node).asUnknown());
  if (!component || !PresetContentFilter::accept("Component", CString(node.getName(), TextEncoding::ASCII).str()))
    return 0;
  int32_t n = 0;
  for (int32_t i = 0; i < component->getParams().countParameters(); ++i) {
    IParameter* p = component->getParams().getParameterAt(i);
    n += p->hasFlag(ParamFlags::kStorable) && PresetContentFilter::accept("Parameter", p->getName().str());
  }
  for (int32_t i = 0; i < node.countChildren(); ++i) n += presetSettings(*node.getChild(i));
  return n;
}

/// A write that stops half-way through the file (a full disk).
ssize_t halfWrite(int fd, const void* data, size_t size) {
  (void)::write(fd, data, size / 2);
  return -1;
}
int plainOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

}  // namespace

TEST(PresetContentFilter, LeavesOutTheOutputAmplifierLevelsContoursTheLinkIdAndOutputLinks) {
  struct Case {
    const char* kind;
    const char* name;
    bool accepted;
  } cases[] = {
      {"Component", "line", true},         {"Component", "ch1", true},         {"Component", "output", false},
      {"Component", "outputs", true},      {"Component", "Output", true},      {"Parameter", "volume", true},
      {"Parameter", "amplevel1", false},   {"Parameter", "xamplevelx", false}, {"Parameter", "contour", false},
      {"Parameter", "contourname", false}, {"Parameter", "ctrl_id", false},    {"Parameter", "ctrl_id2", true},
      {"Parameter", "Contour", true},      {"Parameter", "nickname", true},    {"Other", "volume", false},
      {"Parameter", "linkCh_1_2", false},  {"Parameter", "linkCh_3_4", false}, {"Parameter", "xlinkCh", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PresetContentFilter::accept(c.kind, c.name), c.accepted) << c.kind << " " << c.name;
  EXPECT_FALSE(PresetContentFilter::accept(nullptr, "volume"));
  EXPECT_FALSE(PresetContentFilter::accept("Parameter", nullptr));
}

TEST_F(PresetList, ListsTheFilesOfItsOwnExtensionOnly) {
  list->rescan();  // no folder yet
  EXPECT_TRUE(titles().empty());
  for (const char* name : {"b.spk", "a.SPK", "c.group", "v1.2.spk", "spk", ".spk", "notes.spk.txt"})
    write(folder() + "/" + name, "{}");
  fs::create_directories(folder() + "/sub.spk");
  MessageRecorder heard(*list);
  list->rescan();
  EXPECT_EQ(titles(), (std::vector<std::string>{"b", "v1.2"}));
  EXPECT_EQ(heard.count("changed"), 1);
}

TEST_F(PresetList, NamesBecomeLegalUniqueFilesInsideTheFolder) {
  ASSERT_FALSE(fs::exists(folder()));
  ASSERT_TRUE(save("Stage"));  // the folder is made
  ASSERT_TRUE(save("Stage"));  // never over the first
  ASSERT_TRUE(save("v1.2"));
  ASSERT_TRUE(save("../x"));
  ASSERT_TRUE(save("a/b\\c:d"));
  EXPECT_FALSE(save(""));
  EXPECT_EQ(filesIn(folder()),
            (std::vector<std::string>{".._x.spk", "Stage (1).spk", "Stage.spk", "a_b_c_d.spk", "v1.2.spk"}));
  // Nothing climbed out of the kind's folder.
  EXPECT_EQ(filesIn(folder() + "/.."), (std::vector<std::string>{"spk"}));
  EXPECT_EQ(titles(), (std::vector<std::string>{".._x", "Stage (1)", "Stage", "a_b_c_d", "v1.2"}));

  // A dotted name is found again under its whole title.
  Url file;
  ASSERT_TRUE(list->getPresetFile(String("v1.2"), file));
  char path[1024];
  ASSERT_TRUE(file.toPosixPath(path, sizeof path));
  EXPECT_EQ(std::string(path), folder() + "/v1.2.spk");
  for (const char* bad : {"", "a/b"}) EXPECT_FALSE(list->getPresetFile(String(bad), file)) << bad;

  String proposal;
  ASSERT_TRUE(list->proposeName(String("Stage"), proposal));
  EXPECT_EQ(toUtf8(proposal), "Stage (2)");
  ASSERT_TRUE(list->proposeName(String(), proposal));
  EXPECT_EQ(toUtf8(proposal), "Preset");
}

TEST_F(PresetList, FilesAreReplacedWholeOrNotAtAll) {
  static const FileReplacer::Operations failing{&plainOpen, &halfWrite, &::fsync, &::close, &::rename, &::unlink};
  FileReplacer::setOperations(&failing);
  const bool saved = save("Half");
  FileReplacer::setOperations(nullptr);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(filesIn(folder()).empty());  // no half file, no temporary
  EXPECT_TRUE(titles().empty());
}

TEST_F(PresetList, ALoadSetsTheSavedSettingsAndLeavesWhatItLacksAndTheDevicesOwn) {
  set("line/ch1/eq/eqgain1", Variant(4.5));
  set("line/ch1/volume", Variant(-6.0));
  set("line/ch1/amplevel1", Variant(-3.0));
  set("line/ch1/contourvolume", Variant(-2.0));
  set("ctrl_id", Variant(String("LINK-A")));
  set("output/ch1/volume", Variant(-2.0));
  ASSERT_TRUE(save("Show"));
  const std::string saved = read(folder() + "/Show.spk");
  EXPECT_NE(saved.find("\"eqgain1\""), std::string::npos);
  for (const char* left : {"\"output\"", "amplevel", "contour", "ctrl_id"})
    EXPECT_EQ(saved.find(left), std::string::npos) << left;

  set("line/ch1/eq/eqgain1", Variant(-7.0));
  set("line/ch1/volume", Variant(-20.0));
  set("line/ch1/amplevel1", Variant(-10.0));
  set("line/ch1/contourvolume", Variant(-5.0));
  set("ctrl_id", Variant(String("LINK-B")));
  set("output/ch1/volume", Variant(-9.0));
  ASSERT_TRUE(load("Show"));
  EXPECT_DOUBLE_EQ(number("line/ch1/eq/eqgain1"), 4.5);
  EXPECT_DOUBLE_EQ(number("line/ch1/volume"), -6.0);
  EXPECT_DOUBLE_EQ(number("line/ch1/amplevel1"), -10.0);
  EXPECT_DOUBLE_EQ(number("line/ch1/contourvolume"), -5.0);
  EXPECT_EQ(text("ctrl_id"), "LINK-B");
  EXPECT_DOUBLE_EQ(number("output/ch1/volume"), -9.0);

  // An older preset without the volume: the volume stays as it is.
  write(folder() + "/Old.spk", R"({"line": {"ch1": {"eq": {"eqgain1": 2.5}}}})");
  ASSERT_TRUE(load("Old"));
  EXPECT_DOUBLE_EQ(number("line/ch1/eq/eqgain1"), 2.5);
  EXPECT_DOUBLE_EQ(number("line/ch1/volume"), -6.0);
  EXPECT_DOUBLE_EQ(number("line/ch1/amplevel1"), -10.0);

  // An output link switch turned on would copy one output channel onto
  // the other: a preset never turns it.
  write(folder() + "/Link.spk", R"({"linkCh_1_2": 1, "linkCh_3_4": 1})");
  ASSERT_TRUE(load("Link"));
  EXPECT_DOUBLE_EQ(number("linkCh_1_2"), 0.0);
  EXPECT_DOUBLE_EQ(number("linkCh_3_4"), 0.0);
  EXPECT_DOUBLE_EQ(number("output/ch1/volume"), -9.0);
}

TEST_F(PresetList, ABadFileChangesNothing) {
  set("line/ch1/volume", Variant(-6.0));
  set("line/ch1/eq/eqgain1", Variant(4.5));
  const std::string tooLarge =
      "{\"line\": {\"ch1\": {\"volume\": 1}}}" + std::string(PresetListModel::kMaxPresetBytes, ' ');
  for (const std::string& bad : {std::string(), std::string("not a preset"), std::string("[1, 2]"), std::string("7"),
                                 std::string("{\"line\": {\"ch1\": {\"volume\": -1"), tooLarge}) {
    write(folder() + "/Bad.spk", bad);
    EXPECT_FALSE(load("Bad")) << bad.substr(0, 40);
    EXPECT_DOUBLE_EQ(number("line/ch1/volume"), -6.0) << bad.substr(0, 40);
    EXPECT_DOUBLE_EQ(number("line/ch1/eq/eqgain1"), 4.5) << bad.substr(0, 40);
  }
  EXPECT_FALSE(load("Missing"));
}

TEST_F(PresetList, TheDeleteMarkArmsOnTheSelectedRowAndDeletesOnTheNextClick) {
  ASSERT_TRUE(save("A"));
  ASSERT_TRUE(save("B"));
  PresetView view(*list);
  EditInfo info;
  ASSERT_TRUE(view.select(*list, "A"));
  EXPECT_EQ(markOf(0), "\"X\"");
  EXPECT_EQ(markOf(1), "");  // only the selected row has a mark

  // The first click on the row only makes it the last clicked one.
  EXPECT_FALSE(list->editCell(ItemIndex(0), 1, info, nullptr));
  EXPECT_EQ(list->getDeleteState(), PresetListModel::kIdle);
  EXPECT_TRUE(list->editCell(ItemIndex(0), 1, info, nullptr));
  EXPECT_EQ(list->getDeleteState(), PresetListModel::kArmed);
  EXPECT_EQ(markOf(0), "\"Delete\"");

  // Another selection disarms.
  ASSERT_TRUE(view.select(*list, "B"));
  EXPECT_EQ(list->getDeleteState(), PresetListModel::kIdle);
  EXPECT_EQ(markOf(1), "\"X\"");
  EXPECT_FALSE(list->editCell(ItemIndex(1), 1, info, nullptr));  // B was not the last clicked
  EXPECT_EQ(list->getDeleteState(), PresetListModel::kIdle);

  // A click on the name column never deletes.
  ASSERT_TRUE(view.select(*list, "A"));
  EXPECT_FALSE(list->editCell(ItemIndex(0), 0, info, nullptr));
  EXPECT_TRUE(list->editCell(ItemIndex(0), 1, info, nullptr));
  EXPECT_EQ(list->getDeleteState(), PresetListModel::kArmed);
  EXPECT_TRUE(list->editCell(ItemIndex(0), 1, info, nullptr));
  EXPECT_EQ(list->getDeleteState(), PresetListModel::kIdle);
  EXPECT_EQ(filesIn(folder()), (std::vector<std::string>{"B.spk"}));
  EXPECT_EQ(titles(), (std::vector<std::string>{"B"}));

  // A save disarms too.
  ASSERT_TRUE(view.select(*list, "B"));
  EXPECT_FALSE(list->editCell(ItemIndex(0), 1, info, nullptr));
  EXPECT_TRUE(list->editCell(ItemIndex(0), 1, info, nullptr));
  ASSERT_TRUE(save("C"));
  EXPECT_EQ(list->getDeleteState(), PresetListModel::kIdle);
}

TEST_F(PresetList, APresetRecordsTheFamilyAndModelItWasSavedFrom) {
  set("model", Variant(String("K6-12")));
  ASSERT_TRUE(save("Show"));
  const std::string saved = read(folder() + "/Show.spk");
  // The origin heads the file.
  EXPECT_EQ(saved.find("\"__family\""), saved.find('"')) << saved.substr(0, 80);
  struct Case {
    const char* file;
    const char* family;
    const char* model;
  } cases[] = {
      {"Show", "DovrinSpeaker", "K6-12"},
      {"Old", "", ""},  // written before presets said where they came from
      {"Odd", "", ""},  // an origin that is no text says nothing
      {"Long", "QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ", ""},
  };
  write(folder() + "/Old.spk", R"({"line": {"ch1": {"volume": -3}}})");
  write(folder() + "/Odd.spk", R"({"__family": 7, "__model": {"a": 1}})");
  write(folder() + "/Long.spk", "{\"__family\": \"" + std::string(500, 'Q') + "\"}");
  for (const Case& c : cases) {
    Url file;
    auto document = makeObject<Attributes>();
    ASSERT_TRUE(list->getPresetFile(String(c.file), file) && PresetListModel::readDocument(file, *document)) << c.file;
    String family, model;
    PresetListModel::getOrigin(*document, family, model);
    EXPECT_EQ(toUtf8(family), c.family) << c.file;
    EXPECT_EQ(toUtf8(model), c.model) << c.file;
  }
  // The origin is no setting: loading the file sets what it did before.
  set("line/ch1/volume", Variant(-20.0));
  ASSERT_TRUE(load("Show"));
  EXPECT_DOUBLE_EQ(number("line/ch1/volume"), 0.0);
  EXPECT_EQ(text("model"), "K6-12");
}

TEST_F(PresetList, AnotherFamilysPresetsAreListedApartUnderAHeader) {
  auto qv = makeObject<QVSpeakerComponent>();
  ASSERT_EQ(qv->initialize(nullptr), kResultOk);
  qv->findParameter(CString("model"))->setValue(Variant(String("QV410")), false);
  ASSERT_TRUE(list->writePreset(*qv, String("Club")));
  (void)qv->terminate();
  ASSERT_TRUE(save("Mine"));
  write(folder() + "/Old.spk", R"({"line": {"ch1": {"volume": -3}}})");
  write(folder() + "/Seven.spk", R"({"__family": "DovrinK7Speaker"})");

  list->setFamily(String("DovrinSpeaker"));
  const std::string header = PresetListModel::kOtherFamiliesTitle;
  EXPECT_EQ(titles(), (std::vector<std::string>{"Mine", "Old", header, "Club", "Seven"}));
  ListViewItem* headerRow = list->getOtherFamiliesHeader();
  ASSERT_NE(headerRow, nullptr);
  EXPECT_EQ(list->getItem(2), headerRow);
  EXPECT_FALSE(list->isItemEnabled(ItemIndex(2)));
  for (int32_t row = 0; row < 5; ++row) EXPECT_EQ(list->isOtherFamily(row), row > 2) << row;
  // Another family's row says what it was saved from: the model, else the
  // family.
  EXPECT_EQ(drawnText(3, 0), "\"Club (QV410)\"");
  EXPECT_EQ(drawnText(4, 0), "\"Seven (DovrinK7Speaker)\"");
  EXPECT_EQ(drawnText(0, 0), "\"Mine\"");

  // The header is no preset: chosen, it is nothing to load or delete.
  PresetView view(*list);
  view.view->selectRow(2, true);
  EXPECT_EQ(list->getSelectedPreset(), nullptr);
  EditInfo info;
  EXPECT_FALSE(list->editCell(ItemIndex(2), 1, info, nullptr));
  EXPECT_FALSE(list->editCell(ItemIndex(2), 1, info, nullptr));
  EXPECT_EQ(list->getDeleteState(), PresetListModel::kIdle);
  ASSERT_TRUE(view.select(*list, "Club"));
  EXPECT_EQ(PresetView::presetTitle(*list, list->getIndex(list->getSelectedPreset())), "Club");

  // For a K7 the K7's preset is its own; without a family all are.
  list->setFamily(String("DovrinK7Speaker"));
  EXPECT_EQ(titles(), (std::vector<std::string>{"Old", "Seven", header, "Club", "Mine"}));
  list->setFamily(String());
  EXPECT_EQ(titles(), (std::vector<std::string>{"Club", "Mine", "Old", "Seven"}));
  EXPECT_EQ(list->getOtherFamiliesHeader(), nullptr);
}

TEST_F(PresetList, CountsTheSettingsAPresetLeavesToTheirDefaults) {
  const int32_t all = presetSettings(*speaker);
  ASSERT_GT(all, 10);
  ASSERT_TRUE(save("Full"));
  std::string full = read(folder() + "/Full.spk");
  const size_t volume = full.find("\"volume\"");
  ASSERT_NE(volume, std::string::npos);
  std::string noVolume = full;
  noVolume.replace(volume, 2 + std::strlen("volume"), "\"unknown\"");
  struct Case {
    const char* name;
    std::string document;
    int32_t defaulted;
  } cases[] = {
      {"its own", full, 0},
      {"without the volume", noVolume, 1},
      {"only the volume", R"({"line": {"ch1": {"volume": -3}}})", all - 1},
      {"a block as a value", R"({"line": 5})", all},
      {"nothing", "{}", all},
  };
  for (const Case& c : cases) {
    auto document = makeObject<Attributes>();
    ASSERT_TRUE(PresetListModel::parseDocument(c.document.data(), c.document.size(), *document)) << c.name;
    EXPECT_EQ(list->countLacking(*speaker, *document), c.defaulted) << c.name;
  }
}
