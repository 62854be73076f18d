#pragma once
// The help viewer of the headless GUI library. There is no viewer: requests
// are recorded in the AnswerScript ("showHelpTopic" with the topic,
// "contextHelp") and shown on the console.

class HelpManager {
 public:
  static HelpManager& instance();

  void showHelpTopic(const char* topic);
  void startContextHelp();

 private:
  HelpManager() = default;
};
