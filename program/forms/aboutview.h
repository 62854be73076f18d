#pragma once

#include <string>
#include <vector>

#include "appshell/views/usercontrol.h"

/// The about box: the program's name in a head line, then its version line
/// (the application's "appNameAndVersion"), what it does, and its
/// copyright line. Every line is laid out whole (the box is as wide as its
/// longest line needs).
class AboutView : public UserControl {
  DECLARE_CLASS(AboutView, UserControl)
 public:
  static constexpr int32_t kHeadHeight = 40;
  static constexpr int32_t kLineHeight = 22;
  static constexpr const char* kWhat = "Configures and remote-controls networked loudspeakers.";

  AboutView();
  /// The box at (0, 0) sized to the lines.
  explicit AboutView(std::vector<std::string> lines, const std::string& head);
  AboutView(const AboutView& other);

  /// The lines of the running application: version, what it does,
  /// copyright.
  static std::vector<std::string> applicationLines();
  /// The size the lines need under head.
  static Rect sizeFor(const std::vector<std::string>& lines, const std::string& head);
  const std::vector<std::string>& getLines() const { return lines_; }

  void draw(const DrawEvent& event) override;

 private:
  std::vector<std::string> lines_;
  std::string head_;
};
