#pragma once
// Plain types shared by the container-loading computations: a point, the fixed
// sizes of the placed-unit storage, and the step budget that bounds the
// pattern searches. Lengths are doubles in the unit the input reading chose
// (millimetres or tenths of a millimetre); x runs along the container's width,
// y along its length (depth), z along its height.

#include <cmath>
#include <string_view>
#include <utility>

namespace numexa {

struct Point3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

inline bool operator==(const Point3& a, const Point3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The coordinate of a point along axis 0 (x), 1 (y) or 2 (z).
inline double& AxisCoord(Point3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
inline double AxisCoord(const Point3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// A count: the quotient truncated toward zero. Quotients beyond the int range
// saturate (a not-a-number gives 0) instead of converting out of range.
inline int TruncCount(double v)
{
    if (!(v == v))
        return 0;
    const double t = std::trunc(v);
    return t >= 2147483647.0 ? 2147483647 : t <= -2147483648.0 ? (-2147483647 - 1) : static_cast<int>(t);
}

// a x b, saturating like TruncCount.
inline int SaturatingProduct(int a, int b)
{
    const long long p = static_cast<long long>(a) * b;
    return p > 2147483647LL ? 2147483647 : p < -2147483647LL ? -2147483647 : static_cast<int>(p);
}

// The shift (x, y; z stays 0) that centres `count` boxes across an inner floor
// of width x length: span(k) gives box k's low and high corner; the span of
// all starts at box 0 and grows only by strictly smaller or greater values.
template <typename Span>
Point3 FloorCentringShift(int count, Span span, double innerWidth, double innerLength)
{
    if (count <= 0)
        return {};
    auto [lo0, hi0] = span(0);
    double minX = lo0.x, maxX = hi0.x, minY = lo0.y, maxY = hi0.y;
    for (int k = 1; k < count; ++k) {
        auto [lo, hi] = span(k);
        if (lo.x < minX) minX = lo.x;
        if (hi.x > maxX) maxX = hi.x;
        if (lo.y < minY) minY = lo.y;
        if (hi.y > maxY) maxY = hi.y;
    }
    return {(innerWidth - (maxX - minX)) / 2, (innerLength - (maxY - minY)) / 2, 0};
}

// Room of the placed-unit storage; the placers never write past these.
inline constexpr int MaxPlacedBlocks = 12;     // box blocks of one calculation
inline constexpr int MaxCylinderGroups = 3;    // cylinder groups of one calculation
inline constexpr int MaxGroupPositions = 2000; // positions (cylinders per layer) of one group
inline constexpr int MaxCirclePoints = 80;     // points of one group's circle outline
inline constexpr int LoadingCirclePointCount = 36; // CirclePointCount

// Default number of search steps one calculation may spend.
inline constexpr long long LoadingStepLimit = 100'000'000;

// Counts the work of one calculation's searches. A step is one inner-loop
// evaluation of a layer or strip candidate. Once steps pass limit the
// searches stop early and the calculation refuses; the count never depends
// on time, so a refusal repeats for the same inputs.
struct SearchBudget {
    long long steps = 0;
    long long limit = LoadingStepLimit;
    // Adds n steps; false once the total has passed the limit.
    bool Spend(long long n)
    {
        steps += n;
        return steps <= limit;
    }
    bool Exceeded() const { return steps > limit; }
};

// The refusal of a calculation whose search needs more than the step limit.
inline constexpr std::string_view TooManyArrangementsText = "Too many arrangements to search. No calculation";

} // namespace numexa
