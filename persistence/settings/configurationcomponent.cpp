/*
 * Keeps parameters and registry values in step by name. notify carries a registry change to the
 * parameter, while paramChanged carries an edited parameter to the registry and then runs its
 * callback. Observation starts in both constructors and ends in the destructor; paramChanged also
 * suspends it around its own write. Callbacks sit in a hash table of fixed size, keyed by the
 * parameter's address.
 */
#include "persistence/settings/configurationcomponent.h"

#include <cstring>

#include "core/signals/message.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "persistence/settings/configurationregistry.h"

DEFINE_CLASS(ConfigurationComponent, Component, "ConfigurationComponent");

namespace {
constexpr size_t kGrowthStep = 5;
}  // namespace

ConfigurationComponent::ConfigurationComponent() : Component(String("Configuration"), String()), callbacks_(kBuckets) {
  observeRegistry(true);
}

ConfigurationComponent::ConfigurationComponent(const ConfigurationComponent& other)
    : Component(other), callbacks_(kBuckets) {
  observeRegistry(true);
}

ConfigurationComponent::~ConfigurationComponent() { observeRegistry(false); }

void ConfigurationComponent::observeRegistry(bool on) {
  if (on) {
    // Joining makes the registry when there is none yet, whereas leaving asks only for an existing
    // one, so a destructor that runs during shutdown does not create a new registry.
    Configuration::Registry::instance()->addObserver(asObserver());
  } else if (Configuration::Registry* registry = Configuration::Registry::existingInstance()) {
    // A registry that went first has dropped its observers already.
    registry->removeObserver(asObserver());
  }
}

int32_t ConfigurationComponent::bucketOf(const IParameter* parameter) {
  auto address = reinterpret_cast<uintptr_t>(parameter);
  // Drops the low six bits and keeps the next 25, so the result cannot be negative: address 0x1040
  // gives 65 and lands in bucket 65.
  return static_cast<int32_t>(((address >> 6) & 0x1FFFFFF) % kBuckets);
}

void ConfigurationComponent::addCallback(IParameter* parameter, Callback callback) {
  std::vector<Entry>& bucket = callbacks_[static_cast<size_t>(bucketOf(parameter))];
  if (bucket.size() == bucket.capacity()) bucket.reserve(bucket.size() + kGrowthStep);
  bucket.push_back({parameter, callback});
}

ConfigurationComponent::Callback ConfigurationComponent::findCallback(IParameter* parameter) const {
  // The first entry wins, so a second callback added for the same parameter is not reached.
  for (const Entry& e : callbacks_[static_cast<size_t>(bucketOf(parameter))])
    if (e.parameter == parameter) return e.callback;
  return nullptr;
}

void ConfigurationComponent::notify(ISubject* subject, IMessage& message) {
  Configuration::Registry* registry = Configuration::Registry::instance();
  if (subject != registry->asSubject() || !(message.getID() == Signals::kChanged)) return;
  CString section(message.getArg(0).asString(), TextEncoding::ASCII);
  CString key(message.getArg(1).asString(), TextEncoding::ASCII);
  if (section.isEmpty() || key.isEmpty()) return;
  CString name(section);
  name.append(".");
  name.append(key.str());
  IParameter* parameter = findParameter(name);
  if (!parameter) return;
  Variant value;
  if (registry->getValue(value, section.str(), key.str())) parameter->setValue(value, false);
}

bool ConfigurationComponent::paramChanged(IParameter* parameter) {
  if (!parameter) return false;
  const CString& name = parameter->getName();
  const char* text = name.str();
  const char* dot = std::strrchr(text, '.');
  if (!dot) return false;
  // "A.b.c" has its last dot at 3 and splits into section "A.b" and key "c".
  auto at = static_cast<int32_t>(dot - text);
  CString section = name.subString(0, at);
  CString key = name.subString(at + 1);
  Variant value;
  parameter->getValue(value);
  // Our own write must not come back to us as a "changed".
  observeRegistry(false);
  Configuration::Registry::instance()->setValue(section.str(), key.str(), value);
  // Observing resumes before the callback runs, so registry changes made by the callback are heard
  // again.
  observeRegistry(true);
  if (Callback callback = findCallback(parameter)) callback();
  return true;
}
