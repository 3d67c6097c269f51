// Number rules: rounding as the system rounds, and the body mass index.

#include "core/rules/UValores.h"

#include <gtest/gtest.h>

using namespace vemo;

namespace {

TEST(Numbers, Rounding)
{
    struct Row {
        const char* name;
        double value;
        int decimals;
        double expected;
    } rows[] = {
        {"2.675 to cents goes up", 2.675, 2, 2.68},
        {"1.005 to cents goes up", 1.005, 2, 1.01},
        {"negative half goes away from zero", -2.5, 0, -3},
        {"positive half goes away from zero", 2.5, 0, 3},
        {"negative 1.005 to cents", -1.005, 2, -1.01},
        {"below half goes down", 2.4999, 0, 2},
        {"negative below half goes toward zero", -2.4999, 0, -2},
        {"four decimals", 1.23456, 4, 1.2346},
        {"already rounded", 10.5, 1, 10.5},
        {"zero", 0, 2, 0},
        {"negative decimals round to hundreds", 1250, -2, 1300},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_DOUBLE_EQ(fArredondar(r.value, r.decimals), r.expected);
    }
}

TEST(Numbers, BodyMassIndex)
{
    EXPECT_DOUBLE_EQ(fCalculaIMC(70, 1.75), 70 / (1.75 * 1.75));
    EXPECT_DOUBLE_EQ(fCalculaIMC(70, 0), 0);
    EXPECT_DOUBLE_EQ(fCalculaIMC(0, 1.75), 0);
    EXPECT_DOUBLE_EQ(fCalculaIMC(70, -1.75), 0);
}

} // namespace
