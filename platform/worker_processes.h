// Work shared out among processes made from this one, for a library that
// keeps its state per process (files it opens again and again, the C
// library's locks around them) and so gains nothing from more threads.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace quor::platform {

// Memory this process shares with the workers it starts afterwards: what
// a worker writes there this process reads once the worker has ended.
// Zeroed; data() is nullptr when none could be had.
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

// Worker processes, each a copy of this process as it is when it starts.
// A worker runs work(worker) and ends when it returns, without destructors,
// exit handlers or buffered output of this process run or written twice;
// the signals this process handles end it (its handlers would clean up
// what is this process's), and it ends at once when this process ends. It
// shares with this process only the SharedMemory made before it. Start
// them from a process that runs no other thread.
class WorkerProcesses {
 public:
  WorkerProcesses() = default;
  // Ends the workers still running and waits for them.
  ~WorkerProcesses();
  WorkerProcesses(const WorkerProcesses&) = delete;
  WorkerProcesses& operator=(const WorkerProcesses&) = delete;

  // Starts `count` workers, numbered 0 up; the number started (fewer when
  // the system makes no more processes, 0 when none).
  unsigned start(unsigned count, const std::function<void(unsigned worker)>& work);
  // Waits for every worker; false when one of them ended otherwise than by
  // returning from its work.
  bool wait();

 private:
  std::vector<int> workers_;
};

}  // namespace quor::platform
