#pragma once

#include "base/containers/vector.h"
#include "core/text/cstring.h"
#include "params/parameters/iparameter.h"

/// A named group of parameters of a container, addressed by skins as
/// "@name[index]". Holds one reference to each of its parameters; a
/// parameter may be in a group without being in the container's main list.
/// Groups are made by their users on demand (ParamContainer::findGroup,
/// then ParamContainer::addGroup).
struct ParamGroup {
  static constexpr int kGrowthStep = 5;

  explicit ParamGroup(const CString& groupName) : name(groupName) {}
  /// Releases every parameter.
  ~ParamGroup();
  ParamGroup(const ParamGroup&) = delete;
  ParamGroup& operator=(const ParamGroup&) = delete;

  /// Appends p and retains it; false (nothing kept) for null or when the
  /// vector cannot grow.
  [[nodiscard]] bool append(IParameter* p);
  /// Takes the first occurrence of p out without releasing it (the
  /// reference passes to the caller); false when p is not in the group.
  bool remove(IParameter* p) { return parameters.remove(p); }

  Core::Vector<IParameter*> parameters{kGrowthStep};
  CString name;
};
