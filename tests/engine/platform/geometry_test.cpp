/*
 * Checks vector normalisation, the scaling and translation matrix builders and SaturatingAdd,
 * which clamps an int32 plus an int64 to the int32 range; the matrices are checked by pushing
 * points through a local row-vector Transform.
 */
#include "engine/platform/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(GeometryTest, NormalizeGivesUnitVectorsAndLeavesZeroAlone) {
    const Vec2 unit = Normalize({3.0f, -4.0f});
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.y, -0.8f);

    // A zero vector comes back as zero rather than being divided by its zero length into NaN.
    const Vec2 zero = Normalize({0.0f, 0.0f});
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_FALSE(std::isnan(zero.x) || std::isnan(zero.y));
}

// A point as a row vector (x, y, z, 1) times the matrix.
Vec3 Transform(const Matrix4& m, const Vec3& p) {
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    float out[4] = {};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // The row vector times the matrix: out[c] sums in[r] × m[r][c], so (1, 2, 3, 1) moved
            // by (5, -6, 7) gives (6, -4, 10) only when the translation sits in row 3.
            out[column] += in[row] * m.m[row][column];
        }
    }
    // Dividing by w gives plain coordinates whenever the matrix leaves w at 1.
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

TEST(GeometryTest, MatrixBuildersScaleAndTranslatePoints) {
    Matrix4 scaling;
    MatrixScalingFromVector(&scaling, {2.0f, 3.0f, 4.0f});
    const Vec3 scaled = Transform(scaling, {1.0f, 1.0f, 1.0f});
    EXPECT_FLOAT_EQ(scaled.x, 2.0f);
    EXPECT_FLOAT_EQ(scaled.y, 3.0f);
    EXPECT_FLOAT_EQ(scaled.z, 4.0f);

    Matrix4 translation;
    MatrixTranslationFromVector(&translation, {5.0f, -6.0f, 7.0f});
    const Vec3 moved = Transform(translation, {1.0f, 2.0f, 3.0f});
    EXPECT_FLOAT_EQ(moved.x, 6.0f);
    EXPECT_FLOAT_EQ(moved.y, -4.0f);
    EXPECT_FLOAT_EQ(moved.z, 10.0f);
}

TEST(GeometryTest, SaturatingAddStopsAtTheEndsOfTheRange) {
    constexpr std::int32_t LOWEST = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t HIGHEST = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t WIDE_LOWEST = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t WIDE_HIGHEST = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int32_t a;
        std::int64_t b;
        std::int32_t sum;
    };
    // The int64 addend holds values no int32 can: -LOWEST is 2147483648, and LOWEST plus it gives
    // 0.
    const Case cases[] = {
        {5, -7, -2},
        {HIGHEST - 1, 1, HIGHEST},
        {HIGHEST, 1, HIGHEST},
        {LOWEST, -1, LOWEST},
        {HIGHEST, HIGHEST, HIGHEST},
        {LOWEST, LOWEST, LOWEST},
        // A negated int32, or a difference of two, is added as it stands.
        {LOWEST, -std::int64_t{LOWEST}, 0},
        {LOWEST, HIGHEST - std::int64_t{LOWEST}, HIGHEST},
        {HIGHEST, LOWEST - std::int64_t{HIGHEST}, LOWEST},
        // Addends far past the range end up at its ends, never wrapped round.
        {1, WIDE_HIGHEST, HIGHEST},
        {LOWEST, WIDE_HIGHEST, HIGHEST},
        {-1, WIDE_LOWEST, LOWEST},
        {HIGHEST, WIDE_LOWEST, LOWEST},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    }
}

}  // namespace
