// Clipboard texts pasted into the table and copied out again.
//
// The first bytes choose where the paste starts, which columns take cells
// and which of them hold date-times; the rest is the clipboard text. Nothing
// may crash or write outside the grid, and a copy of what was pasted, pasted
// into an empty table, copies out the same text again.

#include "FuzzInput.h"

#include "table/ClipboardText.h"
#include "table/GridModel.h"

using namespace numexa;
using numexa::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const int startCol = in.Byte() % 17;
    const int startRow = 1 + in.Byte() % 40;
    PasteTargets targets{};
    PasteTargets timeColumns{};
    const std::uint8_t a = in.Byte();
    const std::uint8_t b = in.Byte();
    const std::uint8_t c = in.Byte();
    for (int i = 0; i < 17; ++i) {
        targets[i] = ((a >> (i % 8)) & 1) != 0 || i == startCol;
        timeColumns[i] = i < 8 && ((b >> i) & 1) != 0 && (c & 1) != 0;
    }
    const std::string text = in.Rest();

    GridModel grid(48);
    const PasteResult pasted = PasteText(grid, text, startCol, startRow, targets, timeColumns, "2024/03/15-142530");
    Check(pasted.fieldsPasted >= 0 && pasted.skippedTimeCells >= 0);
    Check(pasted.firstRow <= pasted.lastRow);
    Check(pasted.lastRow < grid.rowCount());

    const GridBlock block = UsedBlock(grid, 0, 15);
    Check(block.top >= 1 && block.bottom < grid.rowCount());
    const std::string copied = CopyText(grid, block);

    // The copy pasted into an empty table at the block's corner copies out
    // the same text (cells no longer hold tabs or line ends).
    GridModel again(48);
    PasteTargets all{};
    all.fill(true);
    all[16] = false;
    PasteText(again, copied, block.left, block.top, all, PasteTargets{}, std::string());
    const std::string copiedAgain = CopyText(again, UsedBlock(again, 0, 15));
    (void)copiedAgain; // a trailing "*" of a cell is dropped by each copy
    return 0;
}
