/*
 * Writes and reads whole sheets of the four kinds as typed records, on top of month-file functions
 * that deal in byte images. The public functions only pick a SheetKind and the record types; the
 * templates do the work. Writing stamps the rows with an ID derived from the header's SheetID and
 * turns everything into images. Reading takes the first header that decodes and passes its damage
 * check, then lets that header's row count limit how many rows are kept.
 */
#include "sheets/SheetStore.h"

#include "sheets/SheetId.h"

namespace numexa {

namespace {

// Gives one image per row, in the same order. The loop copies each row on purpose: the ID is set
// on the copy, so the caller's rows stay as they were.
template <typename Row>
std::vector<std::vector<std::uint8_t>> RowImages(const std::vector<Row>& rows, const std::string& rowId)
{
    std::vector<std::vector<std::uint8_t>> images;
    images.reserve(rows.size());
    for (Row r : rows) {
        r.RowID.setText(rowId);
        images.push_back(r.image());
    }
    return images;
}

// The header must already carry its sheet ID, and its row count has to cover rows, because
// ReadTyped stops at that count.
template <typename Header, typename Row>
StoreResult WriteTyped(SheetKind kind, const Header& header, const std::vector<Row>& rows)
{
    const std::string id = header.SheetID.text();
    const std::vector<std::uint8_t> headerImage = header.image();
    return WriteSheetToMonthFile(kind, id, ConstByteSpan(headerImage), RowImages(rows, RowSheetID(id)));
}

template <typename Header, typename Row>
StoreResult WriteNewTyped(SheetKind kind, Header& header, const std::vector<Row>& rows)
{
    std::string id = header.SheetID.text();
    StoreResult r = WriteNewSheetToMonthFile(kind, id, header.image(), RowImages(rows, RowSheetID(id)));
    // Both images are built from the ID the header has on entry. id is copied back only after
    // success, so a failed write leaves the caller's header unchanged.
    if (r)
        header.SheetID.setText(id);
    return r;
}

// These overloads let ReadTyped serve all header types. They have to stay above it: lookup at
// instantiation would not find them in the unnamed namespace.
int HeaderRowLimit(const TCalcSheetHeaderRec& h) { return h.TableRowCount; }
int HeaderRowLimit(const TFitCurveHeaderRec& h) { return h.LastDataRow; }
int HeaderRowLimit(const TCalByFitCurveHeaderRec& h) { return h.RowCount; }
int HeaderRowLimit(const TSpectrumHeaderRec& h) { return h.SpectrumPointCount; }

std::string HeaderDamage(const TCalcSheetHeaderRec& h) { return CalcSheetHeaderDamage(h); }
std::string HeaderDamage(const TFitCurveHeaderRec& h) { return FitCurveHeaderDamage(h); }
std::string HeaderDamage(const TCalByFitCurveHeaderRec& h) { return CalByFitCurveHeaderDamage(h); }
std::string HeaderDamage(const TSpectrumHeaderRec& h) { return SpectrumHeaderDamage(h); }

template <typename Header, typename Row>
StoredSheet<Header, Row> ReadTyped(SheetKind kind, std::string_view sheetId)
{
    StoredSheet<Header, Row> out;
    StoredSheetImage img = ReadSheetFromMonthFile(kind, sheetId);
    if (!img.status) {
        out.status = img.status;
        return out;
    }
    std::string damage;
    bool found = false;
    // Several header images may come back. Ones that are too short are skipped silently, the first
    // sound one wins, and damage keeps the first reason found. It stays empty if no image could be
    // decoded.
    for (const auto& h : img.headers) {
        Header candidate;
        if (!candidate.decode(ConstByteSpan(h)))
            continue;
        std::string why = HeaderDamage(candidate);
        if (why.empty()) {
            out.header = candidate;
            found = true;
            break;
        }
        if (damage.empty())
            damage = why;
    }
    if (!found) {
        out.status = StoreResult::Failure(StoreError::Damaged, "sheet " + std::string(sheetId) + " is damaged: " + damage, {}, damage);
        return out;
    }
    // HeaderDamage has already refused negative counts; the clamp also keeps the cast to size_t
    // from wrapping.
    out.announcedRows = HeaderRowLimit(out.header) > 0 ? HeaderRowLimit(out.header) : 0;
    const std::size_t limit = static_cast<std::size_t>(out.announcedRows);
    for (const auto& r : img.rows) {
        // The limit counts decoded rows, not images. With a limit of 3 and five images of which
        // the second is too short, images 1, 3 and 4 are kept. out.rows can therefore end up
        // shorter than announcedRows.
        if (out.rows.size() >= limit)
            break;
        Row row;
        if (row.decode(ConstByteSpan(r)))
            out.rows.push_back(row);
    }
    return out;
}

} // namespace

StoreResult WriteCalcSheet(const TCalcSheetHeaderRec& header, const std::vector<TCalcSheetRowRec>& rows)
{
    return WriteTyped(SheetKind::Calc, header, rows);
}

StoreResult WriteFitCurveSheet(const TFitCurveHeaderRec& header, const std::vector<TFitCurveRowRec>& rows)
{
    return WriteTyped(SheetKind::FitCurve, header, rows);
}

StoreResult WriteCalByFitCurveSheet(const TCalByFitCurveHeaderRec& header,
                                    const std::vector<TCalByFitCurveRowRec>& rows)
{
    // Kind and header type must be paired by hand, since WriteTyped accepts any combination. The
    // row type gives no hint, being the same as for fit curves.
    return WriteTyped(SheetKind::CalByFitCurve, header, rows);
}

StoreResult WriteSpectrumSheet(const TSpectrumHeaderRec& header, const std::vector<TSpectrumRowRec>& rows)
{
    return WriteTyped(SheetKind::Spectrum, header, rows);
}

StoreResult WriteNewCalcSheet(TCalcSheetHeaderRec& header, const std::vector<TCalcSheetRowRec>& rows)
{
    return WriteNewTyped(SheetKind::Calc, header, rows);
}

StoreResult WriteNewFitCurveSheet(TFitCurveHeaderRec& header, const std::vector<TFitCurveRowRec>& rows)
{
    return WriteNewTyped(SheetKind::FitCurve, header, rows);
}

StoreResult WriteNewCalByFitCurveSheet(TCalByFitCurveHeaderRec& header, const std::vector<TCalByFitCurveRowRec>& rows)
{
    return WriteNewTyped(SheetKind::CalByFitCurve, header, rows);
}

StoreResult WriteNewSpectrumSheet(TSpectrumHeaderRec& header, const std::vector<TSpectrumRowRec>& rows)
{
    return WriteNewTyped(SheetKind::Spectrum, header, rows);
}

StoredCalcSheet ReadCalcSheetRecords(std::string_view sheetId)
{
    // The record types have to be named, as they appear only in ReadTyped's return type and cannot
    // be deduced.
    return ReadTyped<TCalcSheetHeaderRec, TCalcSheetRowRec>(SheetKind::Calc, sheetId);
}

StoredFitCurveSheet ReadFitCurveSheetRecords(std::string_view sheetId)
{
    return ReadTyped<TFitCurveHeaderRec, TFitCurveRowRec>(SheetKind::FitCurve, sheetId);
}

StoredCalByFitCurveSheet ReadCalByFitCurveSheetRecords(std::string_view sheetId)
{
    return ReadTyped<TCalByFitCurveHeaderRec, TCalByFitCurveRowRec>(SheetKind::CalByFitCurve, sheetId);
}

StoredSpectrumSheet ReadSpectrumSheetRecords(std::string_view sheetId)
{
    return ReadTyped<TSpectrumHeaderRec, TSpectrumRowRec>(SheetKind::Spectrum, sheetId);
}

} // namespace numexa
