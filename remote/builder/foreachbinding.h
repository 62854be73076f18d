#pragma once

#include <string>

/// While a repetition runs, every occurrence of pattern in a text the
/// builder substitutes is replaced by value. An empty pattern replaces
/// nothing.
struct ForEachBinding {
  std::string pattern;
  std::string value;
};
