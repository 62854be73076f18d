#pragma once
// Presents values of the configuration registry as parameters: a parameter
// named section + "." + key mirrors that registry value both ways. Editing
// the parameter writes the registry (without hearing its own "changed"); a
// "changed" of the registry made elsewhere sets the parameter without update,
// so nothing is written back. The component makes no parameters itself:
// whoever builds it adds those it wants mirrored.

#include <cstdint>
#include <vector>

#include "params/components/component.h"

class ConfigurationComponent : public Component {
  DECLARE_CLASS(ConfigurationComponent, Component)
 public:
  /// A function called after a parameter's value was written to the registry.
  using Callback = void (*)();

  /// Named "Configuration", empty title; observes the registry.
  ConfigurationComponent();
  /// A copy of the component with an empty callback table of its own; it
  /// observes the registry too.
  ConfigurationComponent(const ConfigurationComponent& other);
  /// Stops observing the registry.
  ~ConfigurationComponent() override;

  /// The registry's "changed" (section, key): sets the parameter of that
  /// name, when there is one, to the registry's value without update.
  void notify(ISubject* subject, IMessage& message) override;
  /// Writes the parameter's value to the registry under the section and key
  /// its name gives (split at the last "."). False for a name without ".".
  bool paramChanged(IParameter* parameter) override;

  /// Enters the function called after parameter (lent) was written.
  void addCallback(IParameter* parameter, Callback callback);
  /// The function entered for parameter, or null.
  Callback findCallback(IParameter* parameter) const;

 private:
  struct Entry {
    IParameter* parameter;
    Callback callback;
  };
  static constexpr int32_t kBuckets = 512;
  static int32_t bucketOf(const IParameter* parameter);

  void observeRegistry(bool on);

  std::vector<std::vector<Entry>> callbacks_;
};
