#pragma once

#include <vector>

#include "core/object/objectreference.h"
#include "core/object/unknown.h"
#include "core/text/cstring.h"
#include "core/text/string.h"

/// The display titles of a component's parameters as a chain: each list is
/// the list before it plus one entry (parameter name -> title). Components
/// built from the same model elements add the same entries in the same
/// order, so extend() hands every one of them the same lists: a hundred
/// mirrored speakers of one model keep one set of titles between them.
///
/// A list is immutable once made. It holds the list before it; that list
/// knows it (lent) until it is destroyed, so an equal list is found again
/// while any component holds it, and nothing is kept once none does.
/// GUI thread only.
class ParamTitleList final : public Unknown {
 public:
  /// The list `previous` (lent, null for the empty list) followed by name ->
  /// title: the one made before when it is still held, else a new one.
  /// Null when memory is short.
  static ObjectReference<ParamTitleList> extend(ParamTitleList* previous, const CString& name, const String& title);
  /// The title of the newest entry named name in list (lent, null for the
  /// empty list); false (out empty) when there is none.
  static bool find(const ParamTitleList* list, const CString& name, String& out);

  ParamTitleList(const ParamTitleList&) = delete;
  ParamTitleList& operator=(const ParamTitleList&) = delete;
  /// Leaves the followers of the list before it.
  ~ParamTitleList() override;

 private:
  ParamTitleList(ParamTitleList* previous, const CString& name, const String& title);
  /// Leaves the followers it is listed in (once).
  void leave();

  ObjectReference<ParamTitleList> previous_;
  CString name_;
  String title_;
  std::vector<ParamTitleList*> followers_;  ///< lent; each leaves when destroyed
  bool listed_ = false;
};
