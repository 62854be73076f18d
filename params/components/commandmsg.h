#pragma once

#include "core/text/cstring.h"

class IUnknown;

/// One command as components and command parameters hand it on. Holds its
/// own references to the texts; the invoker and the answer are lent (may be
/// null).
struct CommandMsg {
  CString category;
  CString name;
  IUnknown* invoker = nullptr;
  bool checkOnly = false;      ///< only ask whether the command would be handled
  IUnknown* answer = nullptr;  ///< answers ICommandState: where a check reports the command's state
};
