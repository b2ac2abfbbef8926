/*
 * Replaces the global operator new and delete so that each block they hand out or take back
 * adjusts a running total, from which the peak is kept. All forms go through Allocate and Release,
 * which measure a block by its usable size, so a block's count is the same on both ways. A
 * sanitizer build leaves these replacements out.
 */
#include "heap_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace korvix::bench {
namespace {

// Constant-initialized, so allocations made by static constructors before main are already
// counted.
std::atomic<size_t> held{0};
std::atomic<size_t> peak{0};
std::atomic<size_t> base{0};

#if !defined(__SANITIZE_ADDRESS__)
void Count(void* p) {
  const size_t now =
      held.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  size_t top = peak.load(std::memory_order_relaxed);
  // A failed exchange reloads top, so the loop ends once this total is stored or another thread
  // has stored a higher one.
  while (now > top && !peak.compare_exchange_weak(top, now, std::memory_order_relaxed)) {
  }
}

void Uncount(void* p) {
  held.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
}

void* Allocate(size_t size, size_t alignment) {
  void* p = nullptr;
  if (alignment <= alignof(std::max_align_t)) {
    // malloc(0) may return null, which operator new would report as out of memory; hence at least
    // one byte.
    p = std::malloc(size == 0 ? 1 : size);
  } else if (::posix_memalign(&p, alignment, size == 0 ? 1 : size) != 0) {
    p = nullptr;
  }
  if (p) Count(p);
  return p;
}

void Release(void* p) {
  if (!p) return;
  // Must come before free, since the size is read from the live block.
  Uncount(p);
  std::free(p);
}
#endif

}  // namespace

bool THeapCounter::Counts() {
#if defined(__SANITIZE_ADDRESS__)
  return false;
#else
  return true;
#endif
}

void THeapCounter::ResetPeak() {
  // One reading serves both, so the difference starts at zero: 32 MiB held now and a later top of
  // 50 give 18.
  const size_t now = held.load();
  base.store(now);
  peak.store(now);
}

size_t THeapCounter::PeakSinceReset() {
  return peak.load() - base.load();
}

}  // namespace korvix::bench

#if !defined(__SANITIZE_ADDRESS__)
using korvix::bench::Allocate;
using korvix::bench::Release;

void* operator new(size_t size) {
  if (void* p = Allocate(size, 0)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  if (void* p = Allocate(size, 0)) return p;
  throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, 0);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, 0);
}
void* operator new(size_t size, std::align_val_t alignment) {
  if (void* p = Allocate(size, size_t(alignment))) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size, std::align_val_t alignment) {
  if (void* p = Allocate(size, size_t(alignment))) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  Release(p);
}
void operator delete[](void* p) noexcept {
  Release(p);
}
// The size passed in is not needed: Release asks the allocator.
void operator delete(void* p, size_t) noexcept {
  Release(p);
}
void operator delete[](void* p, size_t) noexcept {
  Release(p);
}
// free also takes blocks from posix_memalign, so the alignment can be ignored.
void operator delete(void* p, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  Release(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  Release(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
  Release(p);
}
#endif
