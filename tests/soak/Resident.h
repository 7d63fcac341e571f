#pragma once
// This process's resident memory, as the kernel counts it.
namespace soak {

// VmRSS of /proc/self/status in kB; 0 when it cannot be read.
long ResidentKb();

// False under AddressSanitizer: it keeps freed memory in quarantine (256 MB
// by default) to catch use after free, so resident memory grows without a
// leak. Its leak checker stands in for the bound in that build.
constexpr bool ResidentFollowsLiveMemory() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return false;
#else
  return true;
#endif
#else
  return true;
#endif
}

} // namespace soak
