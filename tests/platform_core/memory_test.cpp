/*
** The memory service and its allocation fault: the N-th allocation after
** the fault was switched on fails once, the others succeed.
*/
#include <gtest/gtest.h>

#include "pf/host/faults.h"
#include "pf/memory.h"

namespace {

TEST(Memory, TheNthAllocationFailsOnce) {
  pf::faults::clearAll();
  ASSERT_TRUE(pf::faults::set("alloc:3", true));
  void* a = pfAlloc(16);
  void* b = pfAlloc(0);
  void* c = pfAlloc(16);
  void* d = pfRealloc(a, 64);
  EXPECT_NE(a, nullptr);
  EXPECT_NE(b, nullptr) << "a zero-byte request still gives a block";
  EXPECT_EQ(c, nullptr);
  EXPECT_NE(d, nullptr);
  pfFree(d);
  pfFree(b);
  pfFree(nullptr);

  ASSERT_TRUE(pf::faults::set("alloc:1", true)); /* counting starts again */
  void* keep = pfAlloc(8);
  EXPECT_EQ(keep, nullptr);
  pf::faults::set("alloc:1", false);
  keep = pfAlloc(8);
  EXPECT_NE(keep, nullptr);
  ASSERT_TRUE(pf::faults::set("alloc:1", true));
  EXPECT_EQ(pfRealloc(keep, 1 << 20), nullptr) << "a failed resize keeps the old block";
  pfFree(keep);

  std::string error;
  EXPECT_FALSE(pf::faults::set("alloc:0", true, &error));
  EXPECT_FALSE(pf::faults::set("alloc:x", true, &error));
  EXPECT_NE(error.find("alloc:N"), std::string::npos);
  pf::faults::clearAll();
}

}  // namespace
