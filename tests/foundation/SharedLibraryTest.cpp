/*
 * Checks that foundation::SharedLibrary opens a library only by its bare system name, hands out
 * typed function pointers through resolve, and reports each failure through error().
 */
#include <gtest/gtest.h>

#include "platform/foundation/SharedLibrary.h"

namespace {

using Cosine = double(double);

TEST(SharedLibrary, OpensBySystemNameAndFindsItsFunctions) {
  foundation::SharedLibrary maths("libm.so.6");
  ASSERT_TRUE(maths.isOpen()) << maths.error();
  Cosine* cosine = nullptr;
  ASSERT_TRUE(maths.resolve("cos", cosine));
  EXPECT_DOUBLE_EQ(cosine(0), 1.0);
  // A failed lookup is expected to reset the pointer to null, even though it held cos before, and
  // to leave an error message behind.
  EXPECT_FALSE(maths.resolve("no_such_function_here", cosine));
  EXPECT_EQ(cosine, nullptr);
  EXPECT_FALSE(maths.error().empty());
}

TEST(SharedLibrary, APathOrAMissingLibraryStaysClosed) {
  // Absolute and relative paths, a library that isn't installed, and the empty name must all stay
  // closed, and resolve on a closed library must fail.
  for (const char* name : {"/lib/x86_64-linux-gnu/libm.so.6", "./libm.so.6", "../libm.so.6",
                           "libno-such-library.so.0", ""}) {
    SCOPED_TRACE(name);
    foundation::SharedLibrary library(name);
    EXPECT_FALSE(library.isOpen());
    EXPECT_FALSE(library.error().empty());
    Cosine* cosine = nullptr;
    EXPECT_FALSE(library.resolve("cos", cosine));
  }
}

}  // namespace
