/*
 * Calculates how many units fit in a container and where they stand. CalculateMaxLoading reads the
 * texts, sets up the container geometry around the origin and passes one result object to Boxes or
 * Cylinders, which search for a pattern, apply the weight limit, write the texts and place the
 * units. Refuse ends a run early but keeps what was already written, so a refused result may still
 * carry counts and texts. The inner floor corner has to be set before either branch, because both
 * place their units from it.
 */
#include "loading/MaxLoading.h"

#include <cmath>

#include "formula/NumberText.h"

namespace numexa {

std::string_view LoadingRefusalText(LoadingRefusal refusal)
{
    switch (refusal) {
    case LoadingRefusal::TooManyBoxes:
        return "Too muny (>10000) boxes can be loaded. No calculation";
    case LoadingRefusal::TooManyCylinders:
        return "Too many (>10000) cynlinders can be charged. No calculation (it takes too much time).";
    case LoadingRefusal::TooManyArrangements:
        return TooManyArrangementsText;
    default:
        return "";
    }
}

// An extent of 5 gives -2.5 and so -3, an extent of 4 gives -2. Callers add the full extent to
// this corner, so the size stays exact and only the centre moves: 5 runs from -3 to 2.
double LowCorner(double extent)
{
    const double v = -extent / 2;
    const double a = std::fabs(v), whole = std::trunc(a);
    const double rounded = a - whole >= 0.5 ? whole + 1 : whole;
    return v < 0 ? -rounded : rounded;
}

void NoteDimensionTexts(const LoadingTexts& texts)
{
    for (const std::string& t : texts.container)
        IsNumberText(t);
    for (const std::string& t : texts.sides)
        IsNumberText(t);
    for (const std::string& t : texts.unit)
        IsNumberText(t);
}

// A text that stops being a number counts as a change, say from 500 to -1. On a fresh memory two
// texts that are not numbers report no change, as -1 meets -1.
bool WeightInputsChanged(WeightInputMemory& memory, std::string_view chargeLimitText, std::string_view unitWeightText)
{
    const double limit = IsNumberText(chargeLimitText) ? ParseLooseNumber(chargeLimitText) : -1;
    const double weight = IsNumberText(unitWeightText) ? ParseLooseNumber(unitWeightText) : -1;
    const bool changed = std::fabs(limit - memory.chargeLimit) >= 0.002 || std::fabs(weight - memory.unitWeight) >= 0.002;
    // Stored even when the difference was below the threshold, so the next test compares with this
    // one.
    memory.chargeLimit = limit;
    memory.unitWeight = weight;
    return changed;
}

namespace {

// Touches only the refusal, its message and the two view flags; counts and result texts stay as
// the caller left them.
void Refuse(MaxLoadingResult& r, LoadingRefusal refusal, bool clearView = true)
{
    r.refusal = refusal;
    r.message = std::string(LoadingRefusalText(refusal));
    r.viewCleared = clearView;
    r.drawn = false;
}

void WriteTexts(MaxLoadingResult& r, int count, double unitVolume, double containerVolume)
{
    r.resultTexts = ResultTexts::Written;
    r.FillNumText = std::to_string(count);
    r.EfficiencyText.clear();
    // 50 units of volume 0.6 in a container of 40 give 50 * 100 * 0.6 / 40 = 75 percent. The test
    // avoids dividing by a volume of 0.
    if (containerVolume > 0)
        r.EfficiencyText = FormatFixed(count * 100 * unitVolume / containerVolume, 2);
}

// Runs the cheap size checks first, then the search, the weight limit, the placing of main and
// slab blocks, and the centring. The blocks must be centred last, since the slab's origin is taken
// from a main block still at its placed position.
void Boxes(MaxLoadingResult& r, const MaxLoadingRequest& q, SearchBudget& budget)
{
    const LoadingInputs& in = r.reading.inputs;
    const LoadingTexts& t = q.texts;
    const double W = ParseLooseNumber(t.container[0]), L = ParseLooseNumber(t.container[1]),
                 H = ParseLooseNumber(t.container[2]);
    const double uW = ParseLooseNumber(t.unit[0]), uL = ParseLooseNumber(t.unit[1]), uH = ParseLooseNumber(t.unit[2]);
    // Has to precede the volume test, which divides by these three sides.
    if (uW <= 0 || uL <= 0 || uH <= 0)
        return Refuse(r, LoadingRefusal::UnitSize);
    // Compares plain volumes of the whole container, without the inner sides: 1000 x 1000 x 1000
    // with units of 40 x 50 x 40 gives 12500 and is refused, exactly 10000 passes.
    if (W * L * H / (uH * (uW * uL)) > 10000)
        return Refuse(r, LoadingRefusal::TooManyBoxes);

    BoxSearchInput s;
    s.inner = {in.InnerWidth, in.InnerLength, in.InnerHeight};
    s.UnitWidth = in.UnitWidth;
    s.UnitLength = in.UnitLength;
    s.UnitHeight = in.UnitHeight;
    s.orientation = q.orientation;
    s.WeightLimitCount = in.WeightLimitCount;
    r.box = FindBestBoxPattern(s, budget, q.literal);
    if (budget.Exceeded())
        return Refuse(r, LoadingRefusal::TooManyArrangements);
    r.BoxMainCase = r.box.MainCase;
    r.PatternUnitCount = r.box.Total;
    const double unitVolume = in.UnitWidth * in.UnitLength * in.UnitHeight;
    const double volume = in.ContainerWidth * in.ContainerLength * in.ContainerHeight;
    // Written before the next two refusals, so their results still show the count of the pattern;
    // the later call replaces it with the count after the weight limit.
    WriteTexts(r, r.PatternUnitCount, unitVolume, volume);
    if (r.PatternUnitCount <= 0)
        return Refuse(r, LoadingRefusal::NothingLoaded);
    if (r.box.MainUnitsPerLayer > 10000)
        return Refuse(r, LoadingRefusal::LayerTooLarge);

    // A negative limit means none. A pattern of 55 with a limit of 40 loads 40, while
    // PatternUnitCount keeps 55.
    r.LoadedUnitCount = in.WeightLimitCount < 0 ? r.PatternUnitCount
                                                : static_cast<int>(MinOf(in.WeightLimitCount, r.PatternUnitCount));
    WriteTexts(r, r.LoadedUnitCount, unitVolume, volume);

    BoxUnit unit{in.UnitWidth, in.UnitLength, in.UnitHeight, in.WeightLimitCount};
    PlacedBlocks& b = r.blocks;
    PlaceBoxBlocks(b, unit, s.inner, r.innerFloor, r.box.MainCase, r.box.MainPattern.RowsFirst, r.box.MainPattern.Counts,
                   r.box.MainLayers);
    // Both placing calls add to the same list, so the count must be taken here, between them, to
    // tell main blocks from slab blocks.
    r.MainBlockCount = b.BlockCount;
    if (r.box.SlabUnits >= 1 && b.BlockCount > 0) {
        Point3 origin = r.innerFloor;
        const auto& first = b.PlacedBlockCorners[0];
        // The slab starts where the first main block ends: above it for cases up to 2, behind it
        // in y for 3 to 5, beside it in x for the rest. Corners 3, 4 and 1 carry the far z, y and
        // x of a block.
        if (r.box.MainCase <= 2)
            origin.z = first[3].z;
        else if (r.box.MainCase <= 5)
            origin.y = first[4].y;
        else
            origin.x = first[1].x;
        PlaceBoxBlocks(b, unit, r.box.SlabSize, origin, r.box.SlabCase, r.box.SlabPattern.RowsFirst,
                       r.box.SlabPattern.Counts, r.box.SlabLayers);
    }
    r.SlabBlockCount = b.BlockCount - r.MainBlockCount;

    // Centred across the inner floor; z is kept, so the pattern stands on it.
    const Point3 shift = FloorCentringShift(
        b.BlockCount,
        [&](int k) {
            // Corner 0 with the far x and far y spans the block's footprint; the z of the second
            // point is just filled with 0.
            const auto& c = b.PlacedBlockCorners[std::size_t(k)];
            return std::pair<Point3, Point3>{c[0], Point3{c[1].x, c[4].y, 0}};
        },
        in.InnerWidth, in.InnerLength);
    // Main and slab blocks get the same shift, so their positions relative to each other are kept.
    for (int k = 0; k < b.BlockCount; ++k) {
        for (Point3& p : b.PlacedBlockCorners[std::size_t(k)]) {
            p.x += shift.x;
            p.y += shift.y;
        }
    }
    r.DrawnBlockCount = b.BlockCount;
    r.drawn = true;
}

// Empties a block that the three-block search filled but the chosen single pattern does not use;
// otherwise its units would still enter the layer check and the layout.
void ZeroCounts(CylinderPattern& p)
{
    p.UnitsPerLayer = p.Layers = p.Rows = p.RowUnits = p.NestedRows = p.NestedRowUnits = 0;
}

// Picks the pattern search by orientation, then applies the weight limit and lays out the groups.
// The patterns in r.cylinders are overwritten by each search, so where two are compared, the
// winner has to be back in place before the layout reads them.
void Cylinders(MaxLoadingResult& r, const MaxLoadingRequest& q)
{
    const LoadingInputs& in = r.reading.inputs;
    const double pi = std::acos(-1.0);
    const double D = in.DrumDiameter, DL = in.DrumLength;
    const double volume = in.ContainerWidth * in.ContainerLength * in.ContainerHeight;
    // Written as a product, so a diameter or length of 0 is refused here instead of dividing by 0.
    // With both at 10 a cylinder takes about 785.4, and a container of 200 x 200 x 200 is just
    // over the limit.
    if (pi / 4 * D * D * DL * 10000 < volume)
        return Refuse(r, LoadingRefusal::TooManyCylinders);

    CylinderSearch search = MakeCylinderSearch(D, DL, q.loadingMode, q.capRowText, q.literal);
    // One search object, with its one budget, serves all the pattern calls below.
    search.budget.limit = q.stepLimit;
    const std::array<double, 3> inner = {in.InnerWidth, in.InnerLength, in.InnerHeight};
    CylinderPatterns& p = r.cylinders;
    p = CylinderPatterns{};
    int count = 0;
    const int limit = in.WeightLimitCount;
    switch (q.orientation) {
    case 1:
    case 2:
    case 3:
        count = SingleCylinderPattern(search, inner, q.orientation - 1, p[0]);
        break;
    case 4: {
        const int widthFirst = TwoBlockCylinderPattern(search, inner, 0, 1, p[0], p[1]);
        // The second search writes into the same two patterns, so the first result is copied out
        // before it. On a tie the second result stays, as it is already in place.
        const CylinderPattern keptStrip = p[0], keptRest = p[1];
        const int lengthFirst = TwoBlockCylinderPattern(search, inner, 1, 0, p[0], p[1]);
        if (widthFirst > lengthFirst) {
            if (q.literal) {
                TwoBlockCylinderPattern(search, inner, 0, 1, p[0], p[1]);
            } else { // the search is a pure function: its result stands in for running it again
                p[0] = keptStrip;
                p[1] = keptRest;
            }
            count = widthFirst;
        } else {
            count = lengthFirst;
        }
        break;
    }
    case 0: {
        const int single = SingleCylinderPattern(search, inner, 2, p[0]);
        const CylinderPattern keptSingle = p[0];
        const int three = ThreeBlockCylinderPattern(search, inner, 2, 1, 0, p);
        // One block wins ties, and also wins when it alone reaches the weight limit: with 90
        // against 100 and a limit of 80, the extra 10 could not be loaded anyway.
        if (single >= three || (limit >= 0 && single >= limit)) {
            if (q.literal)
                SingleCylinderPattern(search, inner, 2, p[0]);
            else
                p[0] = keptSingle;
            ZeroCounts(p[1]);
            ZeroCounts(p[2]);
            count = single;
        } else {
            count = three;
        }
        break;
    }
    // Any other orientation leaves the count at 0 and ends as NothingLoaded further down.
    default:
        break;
    }
    // Recorded before the budget test, so a refused search also reports its steps.
    r.steps = search.budget.steps;
    if (search.budget.Exceeded())
        return Refuse(r, LoadingRefusal::TooManyArrangements);
    r.searchCount = count;
    r.LoadedUnitCount = limit < 0 ? count : static_cast<int>(MinOf(count, limit));
    WriteTexts(r, r.LoadedUnitCount, DL * pi / 4 * D * D, volume);
    if (r.LoadedUnitCount <= 0)
        return Refuse(r, LoadingRefusal::NothingLoaded);
    if (p[0].UnitsPerLayer > 1000 || p[1].UnitsPerLayer > 1000 || p[2].UnitsPerLayer > 1000)
        return Refuse(r, LoadingRefusal::LayerTooLarge);

    CylinderLayoutInput li;
    li.patterns = p;
    li.orientation = q.orientation;
    // The count before the weight limit; the limit travels separately in WeightLimitCount.
    li.searchCount = count;
    li.D = D;
    li.DrumLength = DL;
    li.WeightLimitCount = limit;
    li.innerFloor = r.innerFloor;
    li.InnerWidth = in.InnerWidth;
    li.InnerLength = in.InnerLength;
    // The one refusal that asks for the view not to be cleared.
    if (!LayOutCylinderGroups(r.layout, li))
        return Refuse(r, LoadingRefusal::NoGroup, false);
    for (int g = 0; g < r.layout.GroupCount; ++g) {
        if (r.layout.groups[std::size_t(g)].overflow) // more positions than a group has room for
            return Refuse(r, LoadingRefusal::LayerTooLarge);
    }
    r.drawn = true;
}

} // namespace

MaxLoadingResult CalculateMaxLoading(const MaxLoadingRequest& q)
{
    MaxLoadingResult r;
    r.reading = ReadLoadingInputs(q.texts, q.unitKind);
    if (!r.reading.accepted) {
        Refuse(r, LoadingRefusal::Inputs);
        // The reading decides whether a refusal also empties the result edits or leaves them
        // alone.
        r.resultTexts = r.reading.clearsResults ? ResultTexts::Cleared : ResultTexts::Untouched;
        return r;
    }
    const LoadingInputs& in = r.reading.inputs;
    const double X0 = LowCorner(in.ContainerWidth), Y0 = LowCorner(in.ContainerLength), Z0 = LowCorner(in.ContainerHeight);
    // Derived from the low corners rather than rounded themselves, so the top, back and right
    // slabs line up with the container's faces.
    const double X1 = X0 + in.ContainerWidth, Y1 = Y0 + in.ContainerLength, Z1 = Z0 + in.ContainerHeight;
    r.ContainerCorners = BoxCorners(Point3{X0, Y0, Z0}, in.ContainerWidth, in.ContainerLength, in.ContainerHeight);
    // Each slab starts as a copy of the whole container, and the four corners of one face are
    // pulled in until only the thickness is left. For a bottom of 20 with Z0 at -1000, corners 2,
    // 3, 6 and 7 move to z = -980 and the other four stay.
    for (int s = 0; s < 6; ++s) {
        if (!in.SideSlabs[std::size_t(s)])
            continue;
        auto c = r.ContainerCorners;
        const double t = in.SideThickness[std::size_t(s)];
        auto set = [&](std::initializer_list<int> idx, double Point3::*coord, double v) {
            for (int i : idx)
                c[std::size_t(i)].*coord = v;
        };
        switch (s) {
        case SideBottom: set({2, 3, 6, 7}, &Point3::z, Z0 + t); break;
        case SideTop: set({0, 1, 4, 5}, &Point3::z, Z1 - t); break;
        case SideBack: set({0, 1, 2, 3}, &Point3::y, Y1 - t); break;
        case SideFront: set({4, 5, 6, 7}, &Point3::y, Y0 + t); break;
        case SideLeft: set({1, 2, 5, 6}, &Point3::x, X0 + t); break;
        case SideRight: set({0, 3, 4, 7}, &Point3::x, X1 - t); break;
        }
        r.SlabCorners[std::size_t(s)] = c;
    }
    // Only the left, front and bottom thicknesses count, because those sides lie at the low ends
    // of x, y and z.
    r.innerFloor = {X0 + in.SideThickness[SideLeft], Y0 + in.SideThickness[SideFront], Z0 + in.SideThickness[SideBottom]};

    // Without a unit kind the container alone is the picture: no search runs and the result texts
    // stay untouched.
    if (q.unitKind < 0) {
        r.drawn = true;
        return r;
    }
    if (q.unitKind == DrumUnitKind) {
        Cylinders(r, q);
    } else {
        SearchBudget budget;
        budget.limit = q.stepLimit;
        Boxes(r, q, budget);
        // The budget lives out here, so the steps are recorded whichever way Boxes returns.
        r.steps = budget.steps;
    }
    return r;
}

} // namespace numexa
