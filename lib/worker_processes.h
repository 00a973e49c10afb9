// Work shared out among processes made from this one, for a library that
// keeps its state per process (files it opens again and again, the C
// library's locks around them) and so gains nothing from more threads:
//
//   SharedMemory results(rows * sizeof(Result));   // before the workers
//   WorkerProcesses workers;
//   workers.start(cores, [&](unsigned worker) { ... rows into results ... });
//   ... meanwhile this process reads the next rows ...
//   workers.wait();                                 // then read results
//
// A worker is a copy of this process as it is when it starts: it sees
// what this process held then, and shares with it only the SharedMemory
// made before it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace quor {

// Memory this process shares with the workers it starts afterwards: what
// a worker writes there this process reads once the worker has ended.
// Zeroed; data() is nullptr when none could be had.
class SharedMemory {
 public:
  explicit SharedMemory(std::size_t size);
  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  void* data() const;
  std::size_t size() const;

 private:
  struct Mapping;
  std::unique_ptr<Mapping> mapping_;
};

// A worker runs work(worker) and ends when it returns, without running
// destructors or exit handlers of this process or writing its buffered
// output twice. A signal that would stop this program ends a worker at
// once, and so does the end of this process (also by SIGKILL). Start them
// from a process that runs no other thread.
class WorkerProcesses {
 public:
  WorkerProcesses();
  // Ends the workers still running (a stop unwinding) and waits for them.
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
  struct Processes;
  std::unique_ptr<Processes> processes_;
};

}  // namespace quor
