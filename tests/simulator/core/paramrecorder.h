/*
 * Stores parameter notifications in arrival order, as pairs and as bare kinds, so a test can
 * compare the kinds alone or also check the sender.
 */
#pragma once

#include <utility>
#include <vector>

#include "simulator/core/params/iparamobserver.h"
#include "simulator/core/params/parameter.h"

namespace ParamTest {

// Records every change it hears as (parameter, kind).
class Recorder : public Core::Portable::IParamObserver {
 public:
  void* cast(Core::Portable::TypeId) override { return nullptr; }
  void paramChanged(Core::Portable::Parameter* parameter, int kind) override {
    heard.emplace_back(parameter, kind);
    kinds.push_back(kind);
  }
  void clear() {
    heard.clear();
    kinds.clear();
  }

  // Both vectors grow and empty together, so index i means the same notification in each.
  std::vector<std::pair<Core::Portable::Parameter*, int>> heard;
  std::vector<int> kinds;
};

}  // namespace ParamTest
