// Feeds arbitrary bytes to the month-file scan and the record decoders.
//
// For every sheet kind the bytes are scanned as a month file; every record
// found is decoded, checked for damage and encoded again (which must give
// its bytes back), its packed texts are unpacked, and the month file that a
// save would write from the records found is scanned again, which must find
// the same records in their new places. The bytes are also decoded directly
// as one record of each type. The loading records get the same: the bytes
// are scanned as a loading month file of each kind, every record found is
// decoded, listed and encoded again, and the file a save would write from
// them scans to the same records.

#include "loading/LoadingRecords.h"
#include "sheets/MonthFile.h"
#include "sheets/SheetId.h"
#include "sheets/SheetRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

using namespace numexa;

namespace {

void Require(bool ok)
{
    if (!ok)
        std::abort();
}

template <typename Rec>
void RoundTrip(ConstByteSpan bytes)
{
    Rec rec;
    if (!rec.decode(bytes)) {
        Require(bytes.size() < Rec::Size);
        return;
    }
    const std::vector<std::uint8_t> image = rec.image();
    Require(image.size() == Rec::Size);
    Require(std::memcmp(image.data(), bytes.data(), Rec::Size) == 0);
}

void Inspect(const TCalcSheetHeaderRec& h)
{
    if (!CalcSheetHeaderDamage(h).empty())
        return;
    // What a reader does with a sound header: the counts index arrays.
    auto formulas = h.PackedFormulas.unpack();
    auto headings = h.PackedHeadings.unpack();
    Require(formulas.size() == 16 && headings.size() == 16);
    for (int s = 0; s < h.ShapeCount; ++s)
        Require(h.ShapeKinds[static_cast<std::size_t>(s)] <= 2);
    for (auto kind : h.DataKinds)
        Require(MatrixSizeOfDataKind(kind) <= 12);
    Require(h.SavedLastField < 16 && h.SavedCurrentField < 16);
}

void ScanAs(SheetKind kind, ConstByteSpan bytes)
{
    const SheetKindInfo& info = KindInfo(kind);
    MonthFileScan scan = ScanMonthFile(bytes, info);

    std::vector<ConstByteSpan> headers;
    std::vector<ConstByteSpan> rows;
    std::size_t last = 0;
    bool first = true;
    for (std::size_t off : scan.headers) {
        Require(off + info.headerLength <= bytes.size());
        Require(first || off > last);
        first = false;
        last = off;
        ConstByteSpan h = bytes.subspan(off, info.headerLength);
        Require(IsValidSheetID(info.prefix, RecordID(h), 0));
        headers.push_back(h);
        switch (kind) {
        case SheetKind::Calc: {
            RoundTrip<TCalcSheetHeaderRec>(h);
            TCalcSheetHeaderRec r;
            r.decode(h);
            Inspect(r);
            break;
        }
        case SheetKind::FitCurve: {
            RoundTrip<TFitCurveHeaderRec>(h);
            TFitCurveHeaderRec r;
            r.decode(h);
            if (FitCurveHeaderDamage(r).empty())
                Require(r.PairCount >= 0 && r.PairCount <= TFitCurveHeaderRec::MaxPairCount);
            break;
        }
        case SheetKind::CalByFitCurve: {
            RoundTrip<TCalByFitCurveHeaderRec>(h);
            TCalByFitCurveHeaderRec r;
            r.decode(h);
            CalByFitCurveHeaderDamage(r);
            break;
        }
        case SheetKind::Spectrum: {
            RoundTrip<TSpectrumHeaderRec>(h);
            TSpectrumHeaderRec r;
            r.decode(h);
            SpectrumHeaderDamage(r);
            break;
        }
        }
    }
    for (std::size_t off : scan.rows) {
        Require(off + info.rowLength <= bytes.size());
        ConstByteSpan r = bytes.subspan(off, info.rowLength);
        Require(IsValidSheetID(info.prefix, RecordID(r), 1));
        rows.push_back(r);
        switch (kind) {
        case SheetKind::Calc: {
            RoundTrip<TCalcSheetRowRec>(r);
            TCalcSheetRowRec row;
            row.decode(r);
            Require(row.PackedCellTexts.unpack().size() == 16);
            break;
        }
        case SheetKind::FitCurve:
        case SheetKind::CalByFitCurve:
            RoundTrip<TFitCurveRowRec>(r);
            break;
        case SheetKind::Spectrum:
            RoundTrip<TSpectrumRowRec>(r);
            break;
        }
    }

    // The file a save would write finds the same records, packed together.
    std::vector<std::uint8_t> rebuilt = BuildMonthFile(headers, rows);
    MonthFileScan again = ScanMonthFile(ConstByteSpan(rebuilt), info);
    Require(again.headers.size() == headers.size());
    Require(again.rows.size() == rows.size());
    for (std::size_t i = 0; i < headers.size(); ++i)
        Require(again.headers[i] == 8 + i * info.headerLength);
    for (std::size_t i = 0; i < rows.size(); ++i)
        Require(again.rows[i] == 8 + headers.size() * info.headerLength + i * info.rowLength);
}

template <typename Rec>
void InspectLoading(ConstByteSpan bytes)
{
    RoundTrip<Rec>(bytes);
    Rec r;
    if (!r.decode(bytes))
        return;
    const int kind = CheckedUnitKind(r.UnitKind);
    Require(kind >= -1 && kind < LoadingUnitKindCount);
    if constexpr (std::is_same_v<Rec, TMaxLoadingRec>) {
        const int choice = CheckedOrientChoice(kind, r.OrientChoice);
        Require(choice >= -1 && choice < (kind == 0 ? 5 : 4));
    }
}

void ScanAsLoading(int mode, ConstByteSpan bytes)
{
    const std::size_t size = LoadingRecordSize(mode);
    std::vector<std::size_t> found = ScanLoadingRecords(bytes, mode);
    std::vector<std::uint8_t> rebuilt;
    for (std::size_t i = 0; i < found.size(); ++i) {
        Require(found[i] + size <= bytes.size());
        Require(i == 0 || found[i] >= found[i - 1] + size - 3);
        ConstByteSpan rec = bytes.subspan(found[i], size);
        Require(IsValidLoadingID(mode, RecordID(rec)) && rec[19] == 0);
        if (mode == 1) {
            InspectLoading<TMinSurfaceRec>(rec);
            TMinSurfaceRec r;
            r.decode(rec);
            Require(MinSurfaceListRow(r).size() == LoadingListColumns(1).size());
        } else {
            InspectLoading<TMaxLoadingRec>(rec);
            TMaxLoadingRec r;
            r.decode(rec);
            Require(MaxLoadingListRow(r).size() == LoadingListColumns(0).size());
        }
        rebuilt.insert(rebuilt.end(), rec.begin(), rec.end());
    }
    std::vector<std::size_t> again = ScanLoadingRecords(ConstByteSpan(rebuilt), mode);
    Require(again.size() == found.size());
    for (std::size_t i = 0; i < again.size(); ++i)
        Require(again[i] == i * size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ConstByteSpan bytes(data, size);
    for (SheetKind kind : {SheetKind::Calc, SheetKind::FitCurve, SheetKind::CalByFitCurve, SheetKind::Spectrum})
        ScanAs(kind, bytes);

    RoundTrip<TCalcSheetHeaderRec>(bytes);
    RoundTrip<TCalcSheetRowRec>(bytes);
    RoundTrip<TFitCurveHeaderRec>(bytes);
    RoundTrip<TFitCurveRowRec>(bytes);
    RoundTrip<TCalByFitCurveHeaderRec>(bytes);
    RoundTrip<TSpectrumHeaderRec>(bytes);
    RoundTrip<TSpectrumRowRec>(bytes);

    for (int mode : {0, 1})
        ScanAsLoading(mode, bytes);
    InspectLoading<TMinSurfaceRec>(bytes);
    InspectLoading<TMaxLoadingRec>(bytes);

    // The ID rule on every 19-byte window of a short input.
    if (size >= 19 && size < 64) {
        for (std::size_t p = 0; p + 19 <= size; ++p) {
            std::string_view text(reinterpret_cast<const char*>(data + p), 19);
            for (int variant = 0; variant < 3; ++variant)
                IsValidSheetID("CL", text, variant);
            IsValidLoadingID(0, text);
            IsValidLoadingID(1, text);
        }
    }
    return 0;
}
