// Worker processes made from the test program: what they leave in shared
// memory, how their end is told, and that none outlives its parent or runs
// a handler of the parent's.
#include "platform/worker_processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace quor::platform {
namespace {

// Whether the process has ended (a zombie no one waits for counts).
bool ended(pid_t process) {
  if (::kill(process, 0) != 0) return true;
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string pid, name, state;
  stat >> pid >> name >> state;
  return !stat || state == "Z" || state == "X";
}

TEST(WorkerProcesses, EachWorkerLeavesItsPartInSharedMemoryAndSeesTheParentsCopy) {
  constexpr unsigned kWorkers = 4;
  constexpr int kEach = 1000;
  SharedMemory shared(sizeof(std::int64_t) * kWorkers * kEach);
  ASSERT_NE(shared.data(), nullptr);
  auto* values = static_cast<std::int64_t*>(shared.data());
  EXPECT_EQ(values[0], 0);        // zeroed
  const std::int64_t offset = 7;  // this process's memory, as the worker was made
  int written_after = 0;
  WorkerProcesses workers;
  ASSERT_EQ(workers.start(kWorkers,
                          [&](unsigned worker) {
                            for (int n = 0; n < kEach; ++n) {
                              values[worker * kEach + n] = offset + worker * kEach + n;
                            }
                            written_after = 1;  // the worker's own copy
                          }),
            kWorkers);
  EXPECT_TRUE(workers.wait());
  for (std::int64_t n = 0; n < kWorkers * kEach; ++n) ASSERT_EQ(values[n], offset + n);
  EXPECT_EQ(written_after, 0);
}

TEST(WorkerProcesses, AWorkerThatFailsIsToldAndTheOthersStillRun) {
  SharedMemory shared(sizeof(int) * 3);
  auto* done = static_cast<int*>(shared.data());
  WorkerProcesses workers;
  ASSERT_EQ(workers.start(3,
                          [&](unsigned worker) {
                            if (worker == 1) throw std::runtime_error("failed");
                            if (worker == 2) std::raise(SIGSEGV);
                            done[worker] = 1;
                          }),
            3u);
  EXPECT_FALSE(workers.wait());
  EXPECT_EQ(done[0], 1);
  EXPECT_EQ(done[1], 0);
  EXPECT_EQ(done[2], 0);
  // Waited for: none is left.
  EXPECT_TRUE(workers.wait());
}

// The parent's handlers clean up what is the parent's (its temporary files,
// its terminal): a worker ends by the signal instead of running one.
volatile std::sig_atomic_t handled = 0;
void on_signal(int) { handled = 1; }

TEST(WorkerProcesses, ASignalEndsAWorkerWithoutTheParentsHandler) {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &before), 0);
  SharedMemory shared(sizeof(int));
  auto* after = static_cast<int*>(shared.data());
  WorkerProcesses workers;
  ASSERT_EQ(workers.start(1,
                          [&](unsigned) {
                            std::raise(SIGUSR1);
                            *after = handled ? 2 : 1;
                          }),
            1u);
  EXPECT_FALSE(workers.wait());
  EXPECT_EQ(*after, 0);
  EXPECT_EQ(handled, 0);
  ::sigaction(SIGUSR1, &before, nullptr);
}

// A worker still running when the workers go (a stop unwinding), or when
// its parent ends, even by SIGKILL, ends too.
TEST(WorkerProcesses, NoWorkerOutlivesItsWorkersOrItsParent) {
  SharedMemory shared(sizeof(std::atomic<pid_t>));
  auto* worker_pid = new (shared.data()) std::atomic<pid_t>(0);
  {
    WorkerProcesses workers;
    ASSERT_EQ(workers.start(1,
                            [&](unsigned) {
                              worker_pid->store(::getpid());
                              for (;;) ::pause();
                            }),
              1u);
    while (worker_pid->load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(ended(worker_pid->load()));

  worker_pid->store(0);
  const pid_t parent = ::fork();
  ASSERT_GE(parent, 0);
  if (parent == 0) {
    WorkerProcesses workers;
    workers.start(1, [&](unsigned) {
      worker_pid->store(::getpid());
      for (;;) ::pause();
    });
    for (;;) ::pause();
  }
  while (worker_pid->load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ::kill(parent, SIGKILL);
  int status = 0;
  ::waitpid(parent, &status, 0);
  // The system ends the worker as its parent goes; it is waited for by
  // whoever adopts it, so only its end is looked for, for as long as the
  // test may take.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ended(worker_pid->load()) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(ended(worker_pid->load()));
}

}  // namespace
}  // namespace quor::platform
