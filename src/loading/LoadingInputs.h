#pragma once
// Reading the loading window's inputs: the dimension texts as typed become the
// container, inner space, unit and side-slab values, all in millimetres or,
// when any text of the set holds a decimal separator, in whole tenths of a
// millimetre; the two weight texts become the unit count the charge limit
// allows. Pure functions: texts in, a reading out; the window keeps its texts.

#include <array>
#include <string>
#include <string_view>

namespace numexa {

// The texts of the dimension and weight edits, as the user typed them.
struct LoadingTexts {
    std::array<std::string, 3> container; // WidEdit, LenEdit, HeigEdit
    // CylinderDiameterEdit, CylinderLenEdit, BoxHeightEdit: a box's width,
    // length and height, or a cylinder's diameter and length (height ignored).
    std::array<std::string, 3> unit;
    std::array<std::string, 6> sides; // BottomEdit, TopEdit, BackEdit, FrontEdit, LeftEdit, RightEdit
    std::string chargeLimit;          // ChargeLimitEdit (kg)
    std::string unitWeight;           // ChargeUnitWeightEdit (kg)
};

// The unit kinds of ChargeNameCombo: 0 "Drum" (a cylinder), 1 to 4 boxes, -1 none.
inline constexpr int DrumUnitKind = 0;

// Side order of SideThickness and SideSlabs.
enum LoadingSide : int { SideBottom = 0, SideTop, SideBack, SideFront, SideLeft, SideRight };

// The inputs as read, named as the window's members.
struct LoadingInputs {
    int InputScale = 1; // 1 millimetres, 10 tenths of a millimetre
    double ContainerWidth = 0, ContainerLength = 0, ContainerHeight = 0;
    double InnerWidth = 0, InnerLength = 0, InnerHeight = 0;
    double UnitWidth = 0, UnitLength = 0, UnitHeight = 0;
    double DrumDiameter = 0, DrumLength = 0;
    std::array<double, 6> SideThickness{};
    std::array<unsigned char, 6> SideSlabs{}; // also what SideSlabsShown becomes
    int WeightLimitCount = -1;                // -1: no limit
};

enum class InputRefusal {
    None,
    MissingText,    // a required text is empty
    LoneSeparator,  // a text is only "." or "," while reading in tenths
    NegativeInner,  // the sides are thicker than the container
    DrumTooSmall,   // cylinder diameter or length below 0.1
    DrumRatio,      // the container is more than 5000 cylinder sizes long
    NotANumber,     // a value read is not finite (a text of hundreds of digits)
};

struct LoadingInputReading {
    bool accepted = false;  // ReadLoadingInputs' 1
    InputRefusal refusal = InputRefusal::None;
    // The window clears the view and empties FillNumEdit and EfficiencyEdit
    // (a missing text and the cylinder ratio refusal).
    bool clearsResults = false;
    LoadingInputs inputs;   // filled as far as the reading got
};

// Reads the texts for a unit kind (ChargeNameCombo index); see the steps of
// the reading: required texts, scale, values, inner size, cylinder checks,
// side slabs, weight limit.
LoadingInputReading ReadLoadingInputs(const LoadingTexts& texts, int unitKind);

// The value of a dimension text in millimetres (ParseLooseNumber).
double DimensionTextToMm(std::string_view text);

// The key filter of the dimension edits: digits and the first "." or ","; after
// a "." only one more character stays, after a "," all digits stay.
std::string FilterDimensionText(std::string_view text);

// A dimension text written ten times larger by moving its separator one place
// right ("12" -> "120", "1.25" -> "12.5", ".5" -> "5"); false for a text that
// is only a separator.
bool TenthsText(std::string_view text, std::string& out);

// The units the charge limit allows: trunc(limit / unit weight), each read with
// ParseLooseNumber; -1 (no limit) when either text is empty, the unit weight
// reads as 0, or the quotient is not finite or does not fit an int.
int ChargeLimitCount(std::string_view chargeLimitText, std::string_view unitWeightText);

} // namespace numexa
