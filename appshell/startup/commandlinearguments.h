#pragma once
// The program's arguments as the entry collected them: the program's path
// first, then each argument (UTF-8 decoded; bytes that are not UTF-8 are
// read as Latin-1).

#include <string>
#include <vector>

struct CommandLineArguments {
  std::vector<std::u16string> arguments;

  /// The record of argc/argv.
  static CommandLineArguments fromMain(int argc, char** argv);
};
