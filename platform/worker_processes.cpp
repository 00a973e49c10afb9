/*
 * Forks worker processes, collects how they ended, and maps memory to share with them. start notes
 * each child in workers_; wait reaps those and empties the list, so one object can start again. A
 * child stays inside run_worker until it exits.
 */
#include "platform/worker_processes.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace quor::platform {

namespace {

// Must not return: the child would go on in start's loop and fork workers of its own.
[[noreturn]] void run_worker(pid_t parent, unsigned worker,
                             const std::function<void(unsigned)>& work) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent ended before the line above: so does the worker.
  if (::getppid() != parent) ::_exit(1);
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    ::sigaction(signal_number, &plain, nullptr);  // refused for those that keep theirs
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  int status = 0;
  try {
    work(worker);
  } catch (...) {
    // wait sees this exit code as a failure.
    status = 1;
  }
  ::_exit(status);
}

}  // namespace

SharedMemory::SharedMemory(std::size_t size) {
  // On size zero or a failed mapping data() stays null, which callers must test.
  if (size == 0) return;
  void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return;
  data_ = mapped;
  size_ = size;
}

SharedMemory::~SharedMemory() {
  if (data_ != nullptr) ::munmap(data_, size_);
}

WorkerProcesses::~WorkerProcesses() {
  // Killed first, or wait would last until the work is done.
  for (const int worker : workers_) ::kill(worker, SIGKILL);
  wait();
}

unsigned WorkerProcesses::start(unsigned count, const std::function<void(unsigned)>& work) {
  const pid_t parent = ::getpid();
  for (unsigned worker = 0; worker < count; ++worker) {
    const pid_t child = ::fork();
    // If the fifth fork fails, four workers run on.
    if (child < 0) break;
    if (child == 0) run_worker(parent, worker, work);
    workers_.push_back(child);
  }
  return static_cast<unsigned>(workers_.size());
}

bool WorkerProcesses::wait() {
  bool all_returned = true;
  for (const int worker : workers_) {
    int status = 0;
    pid_t waited;
    while ((waited = ::waitpid(worker, &status, 0)) < 0 && errno == EINTR) {
    }
    // Reaped by someone else (a SIGCHLD ignored): how it ended is not known.
    if (waited < 0) continue;
    // Death by a signal counts as failure too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) all_returned = false;
  }
  workers_.clear();
  return all_returned;
}

}  // namespace quor::platform
