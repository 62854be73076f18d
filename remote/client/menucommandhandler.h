#pragma once

#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "params/components/icommandhandler.h"

class ClientRootComponent;

/// The command handler of one device menu: the entry the user chooses goes
/// back to the device as "InvokeMenu" with the parameter's path and the
/// entry's command. Holds the root (one reference) and the path.
class MenuCommandHandler : public Object, public ICommandHandler {
 public:
  /// For the menu of the parameter at path of root (retained).
  MenuCommandHandler(ClientRootComponent* root, const CString& path);

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// Every category.
  bool checkCommandCategory(const CString& category) const override;
  /// A command only being checked: true. Otherwise sends "InvokeMenu"
  /// ("MJ", with "paramName", "commandCategory" and "commandName") on the
  /// root's link and answers true.
  bool interpretCommand(const CommandMsg& command) override;

  const CString& getPath() const { return path_; }

 private:
  ObjectReference<ClientRootComponent> root_;
  CString path_;
};
