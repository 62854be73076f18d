/*
 * Checks the background worker, the plain thread wrapper and the list that deletes its items, by
 * watching side effects from the test thread. Tasks write their number and their deletion into a
 * shared journal, and atomic flags let a test hold a task in the middle of its run. Because
 * another thread does the work, results are awaited by polling instead of being read straight
 * after a call. In the tests with their own worker, journal and flags are declared before it, so
 * they are destroyed after it.
 */
#include "simulator/core/threads/backgroundworker.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "simulator/core/files/fileiomanager.h"
#include "simulator/core/threads/deletablelist.h"

using namespace Core::Portable;

namespace {

using Clock = std::chrono::steady_clock;

int64_t millisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Polls a condition for at most a few seconds.
template <class Condition>
bool eventually(Condition condition, int timeoutMs = 5000) {
  Clock::time_point start = Clock::now();
  while (!condition()) {
    if (millisecondsSince(start) > timeoutMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Shared by the worker's threads and the test thread: the list needs the lock, the counter is
// atomic. Tasks keep a reference to it, so it must outlive each of them.
struct Journal {
  std::mutex lock;
  std::vector<int> ran;
  std::atomic<int> deleted{0};
  void add(int id) {
    std::lock_guard<std::mutex> guard(lock);
    ran.push_back(id);
  }
  std::vector<int> get() {
    std::lock_guard<std::mutex> guard(lock);
    return ran;
  }
};

// A task that notes when it runs and when it is deleted; it can be held
// until the test lets it go.
class NoteTask : public BackgroundTask {
 public:
  NoteTask(Journal& journal, int id, std::atomic<bool>* hold = nullptr, std::atomic<bool>* started = nullptr)
      : journal(journal), id(id), hold(hold), started(started) {}
  // Counted after run() for a task that ran, so a test that waits for the deletion count also
  // finds the number in the list.
  ~NoteTask() override { journal.deleted++; }
  void run() override {
    // Raised before the wait loop, which lets a test tell a task that is running and held from one
    // still in the queue.
    if (started) *started = true;
    while (hold && hold->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    journal.add(id);
  }
  Journal& journal;
  int id;
  std::atomic<bool>* hold;
  std::atomic<bool>* started;
};

}  // namespace

TEST(BackgroundWorker, RunsTasksInQueueOrder) {
  Journal journal;
  BackgroundWorker worker;
  EXPECT_FALSE(worker.hasThread());
  for (int i = 0; i < 20; i++) ASSERT_TRUE(worker.enqueue(new NoteTask(journal, i)));
  EXPECT_TRUE(worker.hasThread());
  ASSERT_TRUE(eventually([&] { return journal.deleted == 20; }));
  std::vector<int> expected;
  for (int i = 0; i < 20; i++) expected.push_back(i);
  EXPECT_EQ(journal.get(), expected);

  // An idle worker picks up a new task within its 100 ms poll (with slack).
  Clock::time_point queued = Clock::now();
  EXPECT_TRUE(worker.enqueue(new NoteTask(journal, 99)));
  ASSERT_TRUE(eventually([&] { return journal.deleted == 21; }));
  EXPECT_LT(millisecondsSince(queued), 1000);
  EXPECT_TRUE(worker.stop());
  EXPECT_FALSE(worker.hasThread());
  EXPECT_FALSE(worker.enqueue(nullptr));
}

TEST(BackgroundWorker, StopWaitsForTheRunningTaskAndDropsTheRest) {
  Journal journal;
  std::atomic<bool> hold{true}, started{false};
  BackgroundWorker worker;
  EXPECT_TRUE(worker.enqueue(new NoteTask(journal, 1, &hold, &started)));
  EXPECT_TRUE(worker.enqueue(new NoteTask(journal, 2)));
  EXPECT_TRUE(worker.enqueue(new NoteTask(journal, 3)));
  // Without this wait stop() could come before task 1 has left the queue and drop it too; the
  // count of 2 below also depends on it.
  ASSERT_TRUE(eventually([&] { return started.load(); }));
  EXPECT_TRUE(worker.isBusy());
  EXPECT_EQ(worker.countQueued(), 2);

  // stop() blocks the test thread, so a second thread has to lower the flag.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    hold = false;
  });
  EXPECT_TRUE(worker.stop());
  release.join();
  EXPECT_EQ(journal.get(), std::vector<int>{1});  // the running one finished, the others never ran
  EXPECT_EQ(journal.deleted, 3);
  EXPECT_EQ(worker.countQueued(), 0);

  // A later enqueue starts a new thread.
  EXPECT_TRUE(worker.enqueue(new NoteTask(journal, 4)));
  ASSERT_TRUE(eventually([&] { return journal.deleted == 4; }));
  EXPECT_EQ(journal.get(), (std::vector<int>{1, 4}));
}

TEST(BackgroundWorker, StopGivesUpWithinItsTimeLimit) {
  Journal journal;
  std::atomic<bool> hold{true}, started{false};
  {
    // The inner block ends the worker while the journal and the flags its late thread still reads
    // are alive.
    BackgroundWorker worker;
    EXPECT_TRUE(worker.enqueue(new NoteTask(journal, 1, &hold, &started)));
    EXPECT_TRUE(worker.enqueue(new NoteTask(journal, 2)));
    ASSERT_TRUE(eventually([&] { return started.load(); }));

    Clock::time_point stopping = Clock::now();
    EXPECT_FALSE(worker.stop(200));
    int64_t took = millisecondsSince(stopping);
    EXPECT_GE(took, 190);
    EXPECT_LT(took, 1500);
    EXPECT_EQ(journal.deleted, 1);  // the queued task is gone, unrun
    EXPECT_FALSE(worker.hasThread());

    // A new thread serves new tasks; the late one never takes them.
    EXPECT_TRUE(worker.enqueue(new NoteTask(journal, 3)));
    ASSERT_TRUE(eventually([&] { return journal.get() == std::vector<int>{3}; }));
    // Has to happen before the block ends: task 1 loops until it reads false.
    hold = false;
    // The destructor waits for the late thread to finish its task.
  }
  EXPECT_EQ(journal.get(), (std::vector<int>{3, 1}));
  EXPECT_EQ(journal.deleted, 3);
}

TEST(BackgroundWorker, FileWorkerThreadIsNamedAndLowPriority) {
  FileIOManager manager;
  struct Probe : BackgroundTask {
    std::atomic<bool>* result;
    std::string* nameOut;
    int* niceOut;
    // Runs on the worker's thread, as name and niceness belong to the thread on Linux. The atomic
    // flag is set last, so once the test sees it the plain string and int are complete.
    void run() override {
      char buffer[32] = {0};
      pthread_getname_np(pthread_self(), buffer, sizeof(buffer));
      *nameOut = buffer;
      *niceOut = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
      *result = true;
    }
  };
  std::atomic<bool> done{false};
  std::string name;
  int nice = 0;
  Probe* probe = new Probe;
  probe->result = &done;
  probe->nameOut = &name;
  probe->niceOut = &nice;
  EXPECT_TRUE(manager.getWorker().enqueue(probe));
  ASSERT_TRUE(eventually([&] { return done.load(); }));
  EXPECT_TRUE(manager.getWorker().stop());
  EXPECT_EQ(name, "BackgroundWorke");  // the 15 characters Linux keeps
  // Ten above the test's own niceness, capped at 19: from 0 it gives 10, from 12 it gives 19 and
  // not 22.
  EXPECT_EQ(nice, getpriority(PRIO_PROCESS, 0) + 10 > 19 ? 19 : getpriority(PRIO_PROCESS, 0) + 10);
}

TEST(CoreThread, PriorityIndicesAndClock) {
  struct Idle : Core::Threads::CoreThread {
    int run() override { return 7; }
  } thread;
  EXPECT_EQ(thread.getPriority(), 2);
  EXPECT_STREQ(thread.getName(), "Win32 Thread");
  EXPECT_FALSE(thread.setPriority(8));
  EXPECT_FALSE(thread.setPriority(-1));
  EXPECT_TRUE(thread.setPriority(7));  // stored; the audio class does not exist here
  EXPECT_EQ(thread.getPriority(), 7);
  thread.setName("a name longer than fifteen");
  EXPECT_STREQ(thread.getName(), "a name longer t");
  ASSERT_TRUE(thread.resume());
  EXPECT_FALSE(thread.resume());
  EXPECT_TRUE(thread.wait(5000));
  // Read after wait() has seen the thread end; it is what run() returned.
  EXPECT_EQ(thread.getExitCode(), 7);

  int64_t before = Core::Threads::getPerformanceCounter();
  Core::Threads::ThreadSleep(20);
  double seconds = Core::Threads::elapsedSeconds(Core::Threads::getPerformanceCounter() - before);
  EXPECT_GE(seconds, 0.019);
  EXPECT_LT(seconds, 2.0);
}

TEST(DeletableList, DeletesInRegistrationOrder) {
  // Static because member functions of a local class cannot use the enclosing function's automatic
  // variables.
  static std::vector<int>* order;
  std::vector<int> deleted;
  order = &deleted;
  struct Item : Deletable {
    explicit Item(int id) : id(id) {}
    ~Item() override { order->push_back(id); }
    int id;
  };
  {
    DeletableList list;
    Item* first = new Item(1);
    EXPECT_TRUE(list.add(first));
    // Refusing a duplicate keeps the list's destructor from deleting the item twice.
    EXPECT_FALSE(list.add(first));
    EXPECT_FALSE(list.add(nullptr));
    EXPECT_TRUE(list.add(new Item(2)));
    Item* early = new Item(3);
    EXPECT_TRUE(list.add(early));
    EXPECT_TRUE(list.add(new Item(4)));
    // remove() gives the item back to the test, which deletes it here, ahead of the list's
    // destructor; hence 3 comes first in the expected order.
    EXPECT_TRUE(list.remove(early));
    delete early;
    EXPECT_EQ(list.count(), 3);
  }
  EXPECT_EQ(deleted, (std::vector<int>{3, 1, 2, 4}));
}
