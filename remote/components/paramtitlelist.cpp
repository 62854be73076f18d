#include "remote/components/paramtitlelist.h"

#include <algorithm>
#include <new>

namespace {

/// The lists of one entry (lent). Never destroyed: components may die
/// during exit, after function-local statics are gone.
std::vector<ParamTitleList*>& firstLists() {
  static auto* lists = new std::vector<ParamTitleList*>;
  return *lists;
}

}  // namespace

ParamTitleList::ParamTitleList(ParamTitleList* previous, const CString& name, const String& title)
    : previous_(previous), name_(name), title_(title) {}

void ParamTitleList::leave() {
  if (!listed_) return;
  listed_ = false;
  std::vector<ParamTitleList*>& siblings = previous_ ? previous_->followers_ : firstLists();
  auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it != siblings.end()) siblings.erase(it);
}

ParamTitleList::~ParamTitleList() {
  leave();
  // The lists before this one that nobody else holds go here one after the
  // other, not each from the destructor of the one after it: a long chain
  // must not run deep on the stack.
  ObjectReference<ParamTitleList> next = std::move(previous_);
  while (next && next->getRetainCount() == 1) {
    next->leave();
    ObjectReference<ParamTitleList> before = std::move(next->previous_);
    next = std::move(before);
  }
}

ObjectReference<ParamTitleList> ParamTitleList::extend(ParamTitleList* previous, const CString& name,
                                                       const String& title) {
  std::vector<ParamTitleList*>& followers = previous ? previous->followers_ : firstLists();
  for (ParamTitleList* list : followers)
    if (list->name_ == name && list->title_ == title) return ObjectReference<ParamTitleList>(list);
  auto made = ObjectReference<ParamTitleList>::adopt(new (std::nothrow) ParamTitleList(previous, name, title));
  if (!made) return nullptr;
  try {
    followers.push_back(made.get());
    made->listed_ = true;
  } catch (const std::bad_alloc&) {
    // Unknown to the others it still serves its component.
  }
  return made;
}

bool ParamTitleList::find(const ParamTitleList* list, const CString& name, String& out) {
  for (; list; list = list->previous_.get())
    if (list->name_ == name) {
      out = list->title_;
      return true;
    }
  out.clear();
  return false;
}
