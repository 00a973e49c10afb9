#include "lib/worker_processes.h"

#include "platform/worker_processes.h"

namespace quor {

struct SharedMemory::Mapping {
  explicit Mapping(std::size_t size) : memory(size) {}
  platform::SharedMemory memory;
};

SharedMemory::SharedMemory(std::size_t size) : mapping_(std::make_unique<Mapping>(size)) {}
SharedMemory::~SharedMemory() = default;
void* SharedMemory::data() const { return mapping_->memory.data(); }
std::size_t SharedMemory::size() const { return mapping_->memory.size(); }

struct WorkerProcesses::Processes {
  platform::WorkerProcesses workers;
};

WorkerProcesses::WorkerProcesses() : processes_(std::make_unique<Processes>()) {}
WorkerProcesses::~WorkerProcesses() = default;
unsigned WorkerProcesses::start(unsigned count, const std::function<void(unsigned)>& work) {
  return processes_->workers.start(count, work);
}
bool WorkerProcesses::wait() { return processes_->workers.wait(); }

}  // namespace quor
