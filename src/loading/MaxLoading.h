#pragma once
// The maximum loading calculation: the dimension and weight texts, the unit
// kind and the orientation choice in; out come the reading (accepted or
// refused), the box pattern or the three cylinder patterns, the number of
// units loaded with the texts of FillNumEdit and EfficiencyEdit, the placed
// blocks or cylinder groups centred on the inner floor, and the base
// coordinates of the container and its inner-side slabs for the view. One call
// is one run: nothing is kept between calls. A refusal comes back as a code and
// the exact text of its message box; nothing is drawn then.

#include <array>
#include <string>
#include <string_view>

#include "loading/BoxBlocks.h"
#include "loading/BoxPatterns.h"
#include "loading/CylinderGroups.h"
#include "loading/CylinderPatterns.h"
#include "loading/LoadingInputs.h"
#include "loading/LoadingTypes.h"

namespace numexa {

struct MaxLoadingRequest {
    LoadingTexts texts;
    int unitKind = 1;    // ChargeNameCombo index: 0 "Drum", 1 to 4 boxes, -1 none
    int orientation = 0; // OrientComboBox index
    int loadingMode = 0; // LoadingMode: 1 minimum surface
    // Mode 1 with SelectedAreaRow > 0: the text of AreaGrid column 1 in that
    // row, which caps the rows of a single cylinder block; empty: no cap.
    std::string capRowText;
    long long stepLimit = LoadingStepLimit;
    bool literal = false; // run the searches as written, for tests
};

enum class LoadingRefusal {
    None,
    Inputs,              // the reading refused (see reading.refusal)
    UnitSize,            // a box side of 0 or less
    TooManyBoxes,        // more than 10000 boxes by volume
    TooManyCylinders,    // more than 10000 cylinders by volume
    TooManyArrangements, // the search would pass the step limit
    NothingLoaded,       // no unit fits (or the weight limit allows none)
    LayerTooLarge,       // more than 10000 boxes or 1000 cylinders in one layer
    NoGroup,             // the cylinder layout placed no group (the view stays as it was)
};

// The message box text of a refusal ("" for those without a message).
std::string_view LoadingRefusalText(LoadingRefusal refusal);

// What happened to FillNumEdit and EfficiencyEdit.
enum class ResultTexts { Untouched, Cleared, Written };

struct MaxLoadingResult {
    bool drawn = false;       // CalculateMaxLoading's result: a loaded pattern is set up for the view
    LoadingRefusal refusal = LoadingRefusal::None;
    std::string message;      // LoadingRefusalText(refusal)
    bool viewCleared = false; // the window clears the view (PaintMode 0)
    LoadingInputReading reading;
    ResultTexts resultTexts = ResultTexts::Untouched;
    std::string FillNumText;    // when Written
    std::string EfficiencyText; // when Written; empty when the container volume is not above 0 (the edit keeps its text)
    int PatternUnitCount = 0;   // boxes: the best count before the weight limit
    int searchCount = 0;        // cylinders: the search's count before the weight limit
    int LoadedUnitCount = 0;
    int BoxMainCase = 0;
    BoxPatternChoice box;
    // The placed blocks: their corners are centred on the inner floor and are the
    // base of BlockCorners (BlockOrigin stays as placed, before the centring).
    PlacedBlocks blocks;
    int MainBlockCount = 0, SlabBlockCount = 0, DrawnBlockCount = 0;
    CylinderPatterns cylinders{};
    // The cylinder groups centred on the inner floor: the base of AxisPoints
    // (starts of all positions, end of position 0), CircleTemplates and GroupOrderProbes.
    CylinderLayout layout;
    std::array<Point3, 8> ContainerCorners{};            // base of the container's point set
    std::array<std::array<Point3, 8>, 6> SlabCorners{};  // for the sides whose SideSlabs entry is 1
    Point3 innerFloor;    // the inner floor corner
    long long steps = 0;  // search steps spent
};

// One run of the calculation (CalculateMaxLoading).
MaxLoadingResult CalculateMaxLoading(const MaxLoadingRequest& request);

// RecalculateLoading's first step: the twelve dimension texts (container,
// sides, unit) pass through IsNumberText, which moves DecimalCommaCount.
void NoteDimensionTexts(const LoadingTexts& texts);

// The remembered values of WeightInputsChanged; -1 before the first test.
struct WeightInputMemory {
    double chargeLimit = -1;
    double unitWeight = -1;
};

// Whether the charge limit or unit weight changed by 0.002 or more since the
// last test (a text that is not a number counts as -1); remembers the new values.
bool WeightInputsChanged(WeightInputMemory& memory, std::string_view chargeLimitText, std::string_view unitWeightText);

// -v / 2 rounded to a whole number with halves away from zero (the container's low corner).
double LowCorner(double extent);

} // namespace numexa
