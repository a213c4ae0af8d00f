/*
 * Checks that a failure keeps its errno code and reason as callers put context in front of it, and
 * that a value-or-failure result passes its failure up through the early-return macro.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/status/Status.h"

namespace qm {
namespace {

TEST(StatusTest, AFailureCarriesItsReasonAndCodeThroughContext) {
    EXPECT_TRUE(Status().ok());
    EXPECT_TRUE(Status().Context("reading").ok());

    // Context goes in front with a colon and a space, while the C library's text for ENOENT comes
    // last.
    Status failure = Status::FromErrno(ENOENT, "cannot open a.cpp").Context("project P");
    EXPECT_FALSE(failure.ok());
    EXPECT_EQ(failure.Code(), ENOENT);
    EXPECT_EQ(failure.Message(), "project P: cannot open a.cpp: No such file or directory");

    Status own = Status::Error("a value of 8192 bytes or more");
    EXPECT_FALSE(own.ok());
    EXPECT_EQ(own.Code(), 0);
    EXPECT_EQ(own.Message(), "a value of 8192 bytes or more");
}

StatusOr<int> Half(int value) {
    if (value % 2 != 0) {
        return Status::Error("odd");
    }
    return value / 2;
}

Status HalfTwice(int value, int& out) {
    StatusOr<int> once = Half(value);
    QM_RETURN_IF_ERROR(once.status());
    StatusOr<int> twice = Half(*once);
    QM_RETURN_IF_ERROR(twice.status().Context("second half"));
    out = *twice;
    return {};
}

TEST(StatusTest, AValueOrItsFailureAndTheEarlyReturn) {
    int out = 0;
    EXPECT_TRUE(HalfTwice(8, out).ok());
    EXPECT_EQ(out, 2);
    // 6 halves to 3, which is odd, so the second step fails and gains its context; 3 fails in the
    // first step, whose status is returned unchanged.
    Status odd = HalfTwice(6, out);
    EXPECT_EQ(odd.Message(), "second half: odd");
    EXPECT_EQ(HalfTwice(3, out).Message(), "odd");
}

}  // namespace
}  // namespace qm
