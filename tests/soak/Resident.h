#pragma once
// This process's resident memory, as the kernel counts it.
namespace soak {

// VmRSS of /proc/self/status in kB; 0 when it cannot be read.
long ResidentKb();

} // namespace soak
