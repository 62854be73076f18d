/*
 * Keeps the framework's class records, start-up and shut-down functions and long-lived objects in
 * one registry. registerClass feeds both a list in registration order, which the type library
 * iterates, and a hash table, which findClass and createObject search by name. Start-up and
 * shut-down functions move between paired lists as they run, so terminate() can put them back for
 * another start.
 */
#include "core/object/classregistry.h"

#include <cstring>

#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "platform/system/systemlibrary.h"

namespace {

ClassRegistry* gKernel = nullptr;

// Takes the newest entry off list before releasing it: the release may add
// entries or release others meanwhile.
void releaseNewest(std::list<ObjectReference<IUnknown>>& list) {
  ObjectReference<IUnknown> newest = std::move(list.back());
  list.pop_back();
  newest.reset();
}

class ClassIterator final : public Unknown, public IClassIterator {
 public:
  explicit ClassIterator(std::vector<const ClassInfo*> classes) : classes_(std::move(classes)) {}
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<IClassIterator>(this, iid, out) ? kResultOk : Unknown::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Unknown)
  bool done() const override { return pos_ >= classes_.size(); }
  const ClassInfo* next() override { return done() ? nullptr : classes_[pos_++]; }

 private:
  std::vector<const ClassInfo*> classes_;
  size_t pos_ = 0;
};

// The kernel's own object, which carries the type library.
class KernelObject final : public Object, public ITypeLibrary {
 public:
  explicit KernelObject(const std::vector<const ClassInfo*>& classes) : classes_(classes) {}
  tresult queryInterface(const UID& iid, void** out) override {
    return lendInterface<ITypeLibrary>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)
  const char* getName() const override { return "Native Classes"; }
  // The iterator gets its own copy of the list, so classes registered during an iteration neither
  // show up in it nor disturb it.
  IClassIterator* newIterator() const override { return new ClassIterator(classes_); }
  IUnknown* getReserved() const override { return nullptr; }
  tresult getProperties(IPropertyCollector& collector, IClassDescription& cls) const override {
    const CString empty;
    for (const PropertyRow* row = cls.getProperties(); row && row->name; ++row)
      collector.addProperty(CString(row->name), empty, 1);
    return kResultOk;
  }

 private:
  const std::vector<const ClassInfo*>& classes_;
};

}  // namespace

ClassRegistry& ClassRegistry::instance() {
  if (!gKernel) gKernel = new ClassRegistry;
  return *gKernel;
}

void ClassRegistry::destroyInstance() {
  ClassRegistry* kernel = gKernel;
  if (!kernel) return;
  // Runs while gKernel is still set, so a released object that calls instance() reaches this
  // registry and creates no second one.
  kernel->releaseKept();
  gKernel = nullptr;
  delete kernel;
}

// kernel_ is declared before classes_, so the vector is not constructed yet: KernelObject may bind
// the reference here but not read it.
ClassRegistry::ClassRegistry() : kernel_(makeObject<KernelObject>(classes_)) {}

ClassRegistry::~ClassRegistry() {
  releaseKept();
  GetSignalHandler()->cancelSubject(kernel_->asSubject());
  GetSignalHandler()->cancelObserver(kernel_->asObserver());
  // Left to member destruction, the kernel object would outlive classes_, which it refers to.
  kernel_.reset();
}

void ClassRegistry::releaseKept() {
  // Newest first; a released object may add or release others meanwhile.
  while (!terminateList_.empty()) releaseNewest(terminateList_);
  while (!exitList_.empty()) releaseNewest(exitList_);
}

int32_t ClassRegistry::bucketOf(const char* key) {
  const char* s = key ? key : "";
  const size_t n = std::strlen(s);
  auto c = [&](size_t i) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(s[i]))); };
  uint32_t h = 0;
  // From four bytes on, only the first two, the last two and the length count, so keys that differ
  // just in the middle share a bucket.
  if (n >= 4) {
    h = ((c(0) * 257u + c(1)) * 257u + c(n - 2)) * 257u + c(n - 1);
  } else {
    for (size_t i = 0; i < n; ++i) h = h * 257u + c(i);
  }
  // The modulo keeps the shift below the 32-bit width. "AB" gives h = 65 * 257 + 66 = 16771, plus
  // 16771 << 2 = 83855, so bucket 55; null and "" give bucket 0.
  uint32_t result = h + (h << (n % 32));
  return static_cast<int32_t>((result & 0x7FFFFFFFu) % kBucketCount);
}

bool ClassRegistry::registerClass(const ClassInfo& info) {
  for (const ClassInfo* c : classes_)
    if (c == &info) return false;
  const char* key = info.getKey();
  classes_.push_back(&info);
  buckets_[bucketOf(key)].push_back({key, &info});
  return true;
}

const ClassInfo* ClassRegistry::findClass(const char* key) const {
  if (!key) return nullptr;
  for (const BucketEntry& e : buckets_[bucketOf(key)])
    if (e.key == key) return e.info;
  return nullptr;
}

ObjectReference<Object> ClassRegistry::createObject(const char* key) const {
  const ClassInfo* info = findClass(key);
  return info ? info->createObject() : nullptr;
}

void ClassRegistry::addSingleton(ObjectReference<IUnknown> object) {
  if (!object) return;
  (started_ ? terminateList_ : exitList_).push_back(std::move(object));
}

void ClassRegistry::keepUntilExit(ObjectReference<IUnknown> object) {
  if (object) exitList_.push_back(std::move(object));
}

void ClassRegistry::addInitializer(InitFunction function, int32_t order, const char* name) {
  // Stepping past equal orders keeps their registration order: adding 10 to 10, 20 puts it between
  // them.
  auto pos = initList_.begin();
  while (pos != initList_.end() && pos->order <= order) ++pos;
  initList_.insert(pos, InitEntry{function, order, name ? name : ""});
}

void ClassRegistry::addTerminator(TermFunction function, int32_t order) {
  auto pos = termList_.begin();
  while (pos != termList_.end() && pos->order <= order) ++pos;
  termList_.insert(pos, TermEntry{function, order});
}

bool ClassRegistry::runInitializers() {
  started_ = true;
  while (!initList_.empty()) {
    InitEntry& e = initList_.front();
    if (e.function && !e.function()) return false;
    // Moved only after success, so a failed entry stays listed and a later call tries it again.
    doneList_.splice(doneList_.end(), initList_, initList_.begin());
  }
  return true;
}

void ClassRegistry::terminate() {
  while (!termList_.empty()) {
    auto last = std::prev(termList_.end());
    TermFunction f = last->function;
    // Leaves termList_ before the call, so a nested terminate() would not run it twice. Going to
    // the front undoes the backward walk: A, B, C run as C, B, A but end up as A, B, C.
    ranList_.splice(ranList_.begin(), termList_, last);
    if (f) f();
  }
  while (!terminateList_.empty()) releaseNewest(terminateList_);
  // Both lists again hold every entry in registration order.
  initList_.swap(doneList_);
  // After the swap doneList_ holds the initializers that had not run, which follow those that had.
  initList_.splice(initList_.end(), doneList_);
  termList_.swap(ranList_);
  GetSignalHandler()->cancelSubject(kernel_->asSubject());
  GetSignalHandler()->cancelObserver(kernel_->asObserver());
}

ITypeLibrary* ClassRegistry::getTypeLibrary() const {
  void* out = nullptr;
  // KernelObject lends this interface, so the caller gets no reference to release.
  kernel_->queryInterface(ITypeLibrary::iid, &out);
  return static_cast<ITypeLibrary*>(out);
}

std::vector<std::string> ClassRegistry::pendingInitializers() const {
  std::vector<std::string> names;
  for (const InitEntry& e : initList_) names.push_back(e.name);
  return names;
}
