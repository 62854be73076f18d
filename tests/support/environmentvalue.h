#pragma once
// Environment variables a test changes for a while: put back as they were
// when the object goes, so the next test finds the process as it was.

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class EnvironmentValue {
 public:
  /// Keeps the variables names as they are now.
  explicit EnvironmentValue(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      kept_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  /// Keeps name as it is now and sets it to value.
  EnvironmentValue(const char* name, const std::string& value) : EnvironmentValue({name}) {
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvironmentValue() {
    for (const auto& [name, value] : kept_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};
