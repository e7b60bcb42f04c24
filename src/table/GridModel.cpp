/*
 * Stores the table's texts and numbers by column and keeps derived facts in step with them: each
 * cell's kind and parsed input, the last row in use, and version counters with a log of changed
 * rows. A direct text change updates these first and then reaches the listener, at once or merged
 * into one row range per column while a batch is open. Row writers instead gather their counts in
 * a RowWrites, and the columns' versions, last rows and listener hear of them at commit. Number
 * changes raise the column's version but do not call the listener, so readers of values must
 * compare versions.
 */
#include "table/GridModel.h"

#include <algorithm>
#include <cstring>

#include "formula/NumberText.h"

namespace numexa {

namespace {
// The most changes of a column kept in its log: more of them are as good as
// a new column to the readers of the log.
constexpr std::size_t kChangeLogLength = 4096;
constexpr double kZero = 0.0;

// A negative firstChanged means no row has been noted yet.
void NoteChangedRow(GridModel::RowWrites::Column& w, int row)
{
    if (w.firstChanged < 0 || row < w.firstChanged)
        w.firstChanged = row;
    w.lastChanged = std::max(w.lastChanged, row);
}
}

// A limit below 1 is raised to 1, so the grid has at least 21 rows. The initialisers build on one
// another, so the class must keep declaring maxRows_ before rowCount_, and both before the
// vectors.
GridModel::GridModel(int maxRows)
    : maxRows_(std::max(1, maxRows)),
      rowCount_(maxRows_ + 20),
      texts_(ColumnCount, std::vector<std::string>(rowCount_)),
      values_(DataColumns, std::vector<double>(rowCount_, 0.0)),
      kept_(ColumnCount, std::vector<KeptCell>(rowCount_))
{
    pendingFirst_.fill(-1);
    pendingLast_.fill(-1);
    lastInUse_.fill(-1);
    // This version is one the counters do not reach in practice, so the first lastDataRow of a
    // column scans instead of trusting the empty memo.
    lastData_.fill({~std::uint64_t(0), 0});
}

GridModel::~GridModel()
{
    // The listener is dropped first, so nothing the farewell callback does to the grid can reach
    // it.
    listener_ = nullptr;
    if (auto goodbye = std::move(destroyListener_))
        goodbye();
}

void GridModel::setCell(int col, int row, std::string text)
{
    if (!validCell(col, row))
        return;
    std::string& slot = texts_[col][row];
    // Writing the same text again is no change: no version moves, and the kept parse stays valid.
    if (slot == text)
        return;
    slot = std::move(text);
    keepText(col, row, slot);
    // The listener comes last, when text, kind, versions and last row already agree, so it may
    // read the grid.
    noteChange(col, row);
}

// Copies a text into a cell of the grid where it differs from the cell's; true when it did.
bool GridModel::replaceText(int col, int row, std::string_view text)
{
    // Only the text changes here. After a true result the caller must renew the cell's kind, or
    // the old text's parse would still be served.
    if (!validCell(col, row))
        return false;
    std::string& slot = texts_[col][row];
    if (std::string_view(slot) == text)
        return false;
    slot.assign(text.data(), text.size());
    return true;
}

void GridModel::assignCell(int col, int row, std::string_view text)
{
    if (!replaceText(col, row, text))
        return;
    keepText(col, row, texts_[col][row]);
    noteChange(col, row);
}

// While the log is usable, changeLogStart_ plus its length equals the version. With start 5 and
// three rows logged the version is 8, and a reader who last saw 6 needs the last two rows. A fresh
// start sets the start to the new version and logs no row, so readers of older versions must take
// the whole column as changed.
void GridModel::noteVersion(int col, int row)
{
    std::vector<int>& log = changeLog_[col];
    // The log holds one row per version step from changeLogStart_ on; a step
    // made without it (the row writers' commit), a whole-column change or
    // too many changes start it afresh.
    if (row < 0 || log.size() >= kChangeLogLength || changeLogStart_[col] + log.size() != versions_[col]) {
        log.clear();
        changeLogStart_[col] = versions_[col] + 1;
    } else {
        log.push_back(row);
    }
    ++versions_[col];
}

// False means the caller must reread the whole column; true with an empty span means nothing
// changed. Rows may repeat or be unchanged ones from a committed range. The span points into the
// log, so it holds only until the column's next change.
bool GridModel::changedRowsSince(int col, std::uint64_t since, std::span<const int>& rows) const
{
    if (col < 0 || col >= ColumnCount || since < changeLogStart_[col] || since > versions_[col])
        return false;
    const std::vector<int>& log = changeLog_[col];
    if (changeLogStart_[col] + log.size() != versions_[col])
        return false; // versions moved that the log did not hear of
    rows = std::span<const int>(log).subspan(static_cast<std::size_t>(since - changeLogStart_[col]));
    return true;
}

// The kept kind of a cell given a new text; true when the column's layout moves.
bool GridModel::keepKind(int col, int row, const std::string& text)
{
    KeptCell& kept = kept_[col][row];
    // Clearing the flags drops the kept parse, which belonged to the old text.
    kept.flags = 0;
    const std::uint8_t kind = text.empty() ? CellEmpty : IsStatisticsRowText(text) ? CellStatistics : CellData;
    // A statistics text counts as a move even over another one, so replacing "Sum " by "Mean "
    // also raises the layout version.
    const bool moved = kind != kept.kind || kind == CellStatistics;
    kept.kind = kind;
    return moved;
}

void GridModel::keepText(int col, int row, const std::string& text)
{
    noteVersion(col, row);
    if (keepKind(col, row, text))
        ++layoutVersions_[col];
    if (text.empty()) {
        // Emptying a higher row leaves the last row as it was. With texts in rows 0, 2 and 7,
        // emptying row 7 walks up to 2; with no text left the walk ends at -1.
        if (row == lastInUse_[col]) {
            int r = row - 1;
            const auto& column = texts_[col];
            while (r >= 0 && column[r].empty())
                --r;
            lastInUse_[col] = r;
        }
        return;
    }
    lastInUse_[col] = std::max(lastInUse_[col], row);
}

// The comma move is applied on every call, also when the parse comes from the kept cell, so the
// count does not depend on what was parsed before.
int GridModel::parseInputCell(int col, int row, double& value) const
{
    int move = 0;
    const int status = parseInputCell(col, row, value, move);
    ApplyDecimalCommaMove(move, 1);
    return status;
}

// Hands the comma move to the caller instead of applying it. Although const, it fills the cell's
// kept entry on first use, so calls running side by side must not share a cell that is still
// unparsed.
int GridModel::parseInputCell(int col, int row, double& value, int& move) const
{
    move = 0;
    if (!validCell(col, row) || col >= DataColumns) {
        value = 0.0;
        return -1;
    }
    KeptCell& kept = kept_[col][row];
    if (!(kept.flags & KeptParse)) {
        double v = 0.0;
        int textMove = 0;
        kept.status = static_cast<std::int8_t>(ParseCellText(texts_[col][row], 1, 0, v, textMove));
        kept.comma = static_cast<std::int8_t>(textMove);
        kept.parsed = v;
        kept.flags |= KeptParse;
    }
    move = kept.comma;
    value = kept.parsed;
    return kept.status;
}

// Touches just this cell and `writes`; the column's version, last row and listener wait for
// commit. Until then, readers that go by versions cannot see the change.
void GridModel::assignCell(RowWrites& writes, int col, int row, std::string_view text)
{
    if (!replaceText(col, row, text))
        return;
    const std::string& slot = texts_[col][row];
    RowWrites::Column& w = writes.columns[static_cast<std::size_t>(col)];
    ++w.versionMoves;
    NoteChangedRow(w, row);
    if (keepKind(col, row, slot))
        ++w.layoutMoves;
    if (w.first < 0 || row < w.first)
        w.first = row;
    w.last = std::max(w.last, row);
    if (!slot.empty())
        w.lastFilled = std::max(w.lastFilled, row);
}

void GridModel::setValue(RowWrites& writes, int col, int row, double v)
{
    if (col < 0 || col >= DataColumns || row < 0 || row >= rowCount_)
        return;
    double& slot = values_[col][row];
    // Comparing bits makes 0.0 and -0.0 different, and lets the same NaN written twice count as no
    // change, which == would not do.
    if (std::memcmp(&slot, &v, sizeof v) != 0) {
        slot = v;
        RowWrites::Column& w = writes.columns[static_cast<std::size_t>(col)];
        ++w.versionMoves;
        NoteChangedRow(w, row);
    }
}

void GridModel::commit(RowWrites& writes)
{
    for (int col = 0; col < ColumnCount; ++col) {
        RowWrites::Column& w = writes.columns[static_cast<std::size_t>(col)];
        // The changed rows go into the column's change log (a long range
        // counts as a change of the whole column).
        if (w.versionMoves > 0) {
            // The log gets the range from first to last changed row, not the exact rows: changes
            // in rows 10 and 14 log 10 to 14 and raise the version by five. A range of up to 2048
            // rows is logged this way.
            if (static_cast<std::size_t>(w.lastChanged - w.firstChanged) < kChangeLogLength / 2)
                for (int r = w.firstChanged; r <= w.lastChanged; ++r)
                    noteVersion(col, r);
            else
                noteVersion(col, -1);
        }
        layoutVersions_[col] += w.layoutMoves;
        if (w.first >= 0) {
            // Every row below the old last row in use and the new texts is
            // still empty.
            int r = std::max(lastInUse_[col], w.lastFilled);
            const auto& column = texts_[col];
            while (r >= 0 && column[r].empty())
                --r;
            lastInUse_[col] = r;
            if (batchDepth_ == 0) {
                if (listener_)
                    listener_(col, w.first, w.last);
            } else {
                // Noting both ends stretches the pending range over everything written.
                noteChange(col, w.first);
                noteChange(col, w.last);
            }
        }
        // The reset lets the same `writes` be filled again, and a second commit without new writes
        // does nothing.
        w = RowWrites::Column();
    }
}

// Gives 0 when no data is found. The memo is keyed on the layout version, so replacing one data
// text by another costs no new scan.
int GridModel::lastDataRow(int col) const
{
    if (col < 0 || col >= ColumnCount)
        return 0;
    // Only where the empty, data and statistics cells lie matters.
    auto& memo = lastData_[col];
    if (memo.first == layoutVersions_[col])
        return memo.second;
    const KeptCell* kept = kept_[col].data();
    int last = 0;
    int run = 0;
    for (int r = FirstDataRow; r < rowCount_; ++r) {
        const std::uint8_t kind = kept[r].kind;
        if (kind == CellEmpty) {
            // A gap of 20 empty cells is bridged and the 21st ends the scan: after data in row 5,
            // data in row 26 is still found, but in row 27 it is not. A statistics row ends it at
            // once, whatever stands below.
            if (++run > 20)
                break;
            continue;
        }
        run = 0;
        if (kind == CellStatistics)
            break;
        last = r;
    }
    memo = {layoutVersions_[col], last};
    return last;
}

double GridModel::value(int col, int row) const
{
    if (col < 0 || col >= DataColumns || row < 0 || row >= rowCount_)
        return 0.0;
    return values_[col][row];
}

void GridModel::setValue(int col, int row, double v)
{
    if (col < 0 || col >= DataColumns || row < 0 || row >= rowCount_)
        return;
    double& slot = values_[col][row];
    if (std::memcmp(&slot, &v, sizeof v) != 0) {
        slot = v;
        noteVersion(col, row);
    }
}

double* GridModel::columnValues(int col)
{
    if (col < 0 || col >= DataColumns)
        return nullptr;
    // The version moves at the call, not at the writes. Ask for the pointer again before each
    // round of writing, or readers that have already compared versions will miss the later values.
    noteVersion(col, -1); // the caller may write through it
    return values_[col].data();
}

const double* GridModel::columnValues(int col) const
{
    return (col >= 0 && col < DataColumns) ? values_[col].data() : nullptr;
}

// Answers from the kept last row without scanning; a last text above fromRow gives -1.
int GridModel::lastNonEmptyRow(int col, int fromRow) const
{
    if (col < 0 || col >= ColumnCount)
        return -1;
    const int last = lastInUse_[col];
    return last >= std::max(0, fromRow) ? last : -1;
}

void GridModel::clearAll()
{
    for (auto& column : texts_)
        for (auto& t : column)
            t.clear();
    for (auto& column : values_)
        std::fill(column.begin(), column.end(), 0.0);
    for (auto& column : kept_)
        std::fill(column.begin(), column.end(), KeptCell());
    for (int col = 0; col < ColumnCount; ++col)
        noteVersion(col, -1);
    for (auto& v : layoutVersions_)
        ++v;
    lastInUse_.fill(-1);
    if (batchDepth_ > 0) {
        // Within a batch one flag stands for all columns, and the flush turns it into a single
        // call with column -1.
        allChanged_ = true;
    } else if (listener_) {
        listener_(-1, 0, rowCount_ - 1);
    }
}

void GridModel::clearRows(int col, int firstRow, int lastRow)
{
    if (col < 0 || col >= ColumnCount)
        return;
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, rowCount_ - 1);
    if (firstRow > lastRow)
        return;
    std::vector<std::string>& texts = texts_[col];
    std::vector<KeptCell>& kept = kept_[col];
    int firstText = -1, lastText = -1;
    bool layout = false;
    for (int r = firstRow; r <= lastRow; ++r) {
        if (texts[r].empty())
            continue;
        texts[r].clear();
        layout = true; // a cell with a text was data or a statistics row
        kept[r].kind = CellEmpty;
        kept[r].flags = 0;
        if (firstText < 0)
            firstText = r;
        lastText = r;
    }
    bool values = false;
    if (col < DataColumns) {
        double* v = values_[col].data();
        // The bit comparison also resets a -0.0, which a test against 0.0 would leave in place.
        for (int r = firstRow; r <= lastRow; ++r)
            if (std::memcmp(&v[r], &kZero, sizeof kZero) != 0) {
                v[r] = 0.0;
                values = true;
            }
    }
    if (firstText < 0 && !values)
        return;
    // One step marks the whole column, however many rows were cleared; a range that was already
    // empty has returned before this.
    noteVersion(col, -1);
    if (layout)
        ++layoutVersions_[col];
    // If the last text was in the cleared range, nothing stands below it, so the new last row can
    // only lie above firstRow.
    if (lastInUse_[col] >= firstRow && lastInUse_[col] <= lastRow) {
        int r = firstRow - 1;
        while (r >= 0 && texts[r].empty())
            --r;
        lastInUse_[col] = r;
    }
    if (firstText >= 0) {
        // The batch joins the two notes into one range. Without it the listener would hear of the
        // first and last rows alone and miss those between. Inside an outer batch the range simply
        // stays pending.
        ColumnBatch batch(*this);
        noteChange(col, firstText);
        noteChange(col, lastText);
    }
}

void GridModel::noteChange(int col, int row)
{
    if (batchDepth_ == 0) {
        if (listener_)
            listener_(col, row, row);
        return;
    }
    // One range is kept per column, so changes in rows 3 and 90 are reported as 3 to 90, with the
    // untouched rows between.
    if (pendingFirst_[col] < 0 || row < pendingFirst_[col])
        pendingFirst_[col] = row;
    if (row > pendingLast_[col])
        pendingLast_[col] = row;
}

void GridModel::flushChanges()
{
    if (allChanged_) {
        // The pending state is cleared before the listener runs, so changes the listener makes
        // itself are not wiped out afterwards.
        allChanged_ = false;
        pendingFirst_.fill(-1);
        pendingLast_.fill(-1);
        if (listener_)
            listener_(-1, 0, rowCount_ - 1);
        return;
    }
    for (int col = 0; col < ColumnCount; ++col) {
        if (pendingFirst_[col] < 0)
            continue;
        const int first = pendingFirst_[col];
        const int last = pendingLast_[col];
        pendingFirst_[col] = -1;
        pendingLast_[col] = -1;
        if (listener_)
            listener_(col, first, last);
    }
}

GridModel::ColumnBatch::ColumnBatch(GridModel& model) : model_(model)
{
    ++model_.batchDepth_;
}

// Batches nest: only the end of the outermost one reports. The batch holds a reference, so the
// model must outlive it.
GridModel::ColumnBatch::~ColumnBatch()
{
    if (--model_.batchDepth_ == 0)
        model_.flushChanges();
}

} // namespace numexa
