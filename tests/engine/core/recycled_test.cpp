// The free lists that keep play off the heap: a freed block comes back for the next object of
// its type, and a top-up refills every list to its floor.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/recycled.h"

namespace {

struct Pooled {
  static void* operator new(std::size_t size) { return engine::Recycled<Pooled>::take(size); }
  static void operator delete(void* p, std::size_t size) {
    engine::Recycled<Pooled>::give(p, size);
  }
  double value[4] = {};
};

TEST(Recycled, AFreedBlockIsTheNextOneTakenAndATopUpRefillsTheList) {
  using engine::Recycled;
  using engine::RecycledPools;
  Pooled* first = new Pooled();
  const std::size_t kept = Recycled<Pooled>::kept();
  delete first;
  EXPECT_EQ(Recycled<Pooled>::kept(), kept + 1);
  Pooled* second = new Pooled();
  EXPECT_EQ(second, first);  // the same memory, not the heap's
  EXPECT_EQ(Recycled<Pooled>::kept(), kept);
  delete second;

  // Drain the list, then a top-up brings it back to the floor.
  std::vector<Pooled*> taken;
  while (Recycled<Pooled>::kept() > 0) taken.push_back(new Pooled());
  RecycledPools::topUp();
  EXPECT_EQ(Recycled<Pooled>::kept(), RecycledPools::kFloor);
  for (Pooled* p : taken) delete p;
  EXPECT_EQ(Recycled<Pooled>::kept(), RecycledPools::kFloor + taken.size());
}

}  // namespace
