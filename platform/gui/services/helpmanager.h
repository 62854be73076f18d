#pragma once
// The help viewer of the GUI library. Requests are recorded in the
// AnswerScript ("showHelpTopic" with the topic, "contextHelp") and shown on
// the console. The "Contents" topic is the program's own help page when it
// named one (setContentsFile): the system shell opens it with the desktop's
// viewer, and where nothing can show it an alert says where the file is.
//
// In help mode a press or a drag over a view asks for the help tip object
// (kHelpTipClassId), which would show the help of what is under the pointer;
// here it only counts how often it was made.

#include <cstdint>
#include <string>

#include "platform/text/uid.h"

class HelpManager {
 public:
  static HelpManager& instance();

  void showHelpTopic(const char* topic);
  /// The help page of the program (a UTF-8 path; empty: none).
  void setContentsFile(const std::string& path) { contentsFile_ = path; }
  const std::string& getContentsFile() const { return contentsFile_; }
  /// The alert's text when no program shows the page at path.
  static std::string notShownText(const std::string& path);
  void startContextHelp();

  /// The class of the help tip object (interface kHelpTipInterfaceId).
  static constexpr UID kHelpTipClassId{0x5196ABAE, 0xBCF5, 0x403F, 0xA1, 0x9A, 0xDB, 0xBC, 0xC8, 0xF9, 0xE6, 0xB2};
  static constexpr UID kHelpTipInterfaceId{0x4652FD17, 0x9482, 0x4A8E, 0xB7, 0x46, 0xD0, 0x09, 0x51, 0xC0, 0xFF, 0x01};
  /// Enters the help tip class with the plug-in manager.
  static void registerClasses();

  bool isHelpModeActive() const { return helpMode_; }
  void setHelpMode(bool active) { helpMode_ = active; }
  /// Ends (0) or starts (1) the drag state of help mode.
  void setDragState(int32_t state) { dragState_ = state; }
  int32_t getDragState() const { return dragState_; }
  /// How many help tip objects were made.
  int32_t countHelpTips() const { return helpTips_; }

 private:
  HelpManager() = default;
  bool helpMode_ = false;
  int32_t dragState_ = 0;
  int32_t helpTips_ = 0;
  std::string contentsFile_;
  friend class HelpTip;
};
