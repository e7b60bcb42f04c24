#pragma once
// Cylinder group layout: the up to three blocks of a cylinder pattern are
// placed one after another from the inner floor corner, the loaded groups are
// cut to the weight limit (whole layers or whole positions and one partial
// one), centred across the inner floor, and given the depth probes by which
// the view orders them.

#include <array>

#include "loading/CylinderPatterns.h"
#include "loading/CylinderPositions.h"
#include "loading/LoadingTypes.h"

namespace numexa {

// The placed groups of one calculation, with the box that bounds each group
// (low and high corner) and the probes: GroupOrderProbes[i][j] and [j][i] are
// set for each pair i < j whose ProbePairUsed[i + j] is 1.
struct CylinderLayout {
    int GroupCount = 0;
    int DrawnGroupCount = 0;
    std::array<CylinderGroup, MaxCylinderGroups> groups;
    std::array<std::array<Point3, 2>, MaxCylinderGroups> envelopes{};
    std::array<std::array<Point3, 3>, 3> GroupOrderProbes{};
    std::array<unsigned char, 4> ProbePairUsed{};
};

struct CylinderLayoutInput {
    CylinderPatterns patterns;
    int orientation = 0;  // OrientComboBox index of a Drum unit
    int searchCount = 0;  // the search's count before the weight limit
    double D = 0, DrumLength = 0;
    int WeightLimitCount = -1;
    Point3 innerFloor;    // the inner floor corner
    double InnerWidth = 0, InnerLength = 0;
};

// Length of a pattern's block along its advance axis (the kind's row axis).
double CylinderBlockExtent(const CylinderPattern& pattern, double D);

// Whether one range reaches more than 0.01 into the other.
bool RangesOverlap(double s1, double e1, double s2, double e2);

// Places, cuts, centres and probes the groups; false when no group was placed.
bool LayOutCylinderGroups(CylinderLayout& layout, const CylinderLayoutInput& in);

} // namespace numexa
