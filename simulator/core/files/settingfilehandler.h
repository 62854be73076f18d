#pragma once

namespace Core {
namespace Portable {

/** Base of the settings file object: lets it be deleted through this type. */
class SettingFileHandler {
 public:
  virtual ~SettingFileHandler() = default;
};

}  // namespace Portable
}  // namespace Core
