// Work shared out among processes made from this one, for a library that
// keeps its state per process (files it opens again and again, the C
// library's locks around them) and so gains nothing from more threads.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace quor::platform {

// An anonymous shared mapping, inherited by the workers forked after it.
class SharedMemory {
 public:
  explicit SharedMemory(std::size_t size);
  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  void* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

// Worker processes made by fork (lib/worker_processes.h says what they
// offer): each resets every signal to its default action, asks the system
// to end it with its parent, and leaves by _exit.
class WorkerProcesses {
 public:
  WorkerProcesses() = default;
  ~WorkerProcesses();
  WorkerProcesses(const WorkerProcesses&) = delete;
  WorkerProcesses& operator=(const WorkerProcesses&) = delete;

  unsigned start(unsigned count, const std::function<void(unsigned worker)>& work);
  bool wait();

 private:
  std::vector<int> workers_;
};

}  // namespace quor::platform
