// A formula of 10,000 characters pasted into F(x)=0's formula box, as the
// user waits for it: the paste, the change handler with the formula's layout
// over its display labels, and the drawing of the window that follows. The
// formula has exponents all along, so every part of it is laid out over the
// raised labels.
//
//   PasteLongFormula   the paste into field A of F(x)=0, drawing included
//   PasteChainedFormula the same with 10,000 characters of chained exponents
//                      ("x<a+1><2>"), each chain bracketed for the display
//   LayoutLongFormula  the layout alone (LayoutFormula in the display font)
//   LayoutChained      the layout of that formula alone
//   LayoutByPrefixes   the literal layout that measures every grown label
//                      whole, at 1,250 characters (it grows with the square
//                      of the length), beside LayoutLongFormula at 1,250

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <string>

#include "app/MainForm.h"
#include "formula/FormulaDisplay.h"
#include "formula/FormulaFontAdvances.h"
#include "support/PrefixFormulaLayout.h"

#include <QFontMetrics>

namespace {

constexpr int kLength = 10000;

std::string LongFormula(std::size_t length = kLength)
{
    std::string f = "x<2>";
    while (f.size() < length)
        f += "+3*x<2>-x";
    f.resize(length - 4);
    f += "-x-1"; // an equation F(x)=0 can use
    return f;
}

numexa::CharAdvanceFn AdvancesOf(numexa::DisplayCharAdvances& advances)
{
    return [&advances](int size, unsigned char previous, unsigned char ch) { return advances(size, previous, ch); };
}

TMainForm& EquationForm()
{
    static TMainForm* form = [] {
        auto* f = new TMainForm();
        f->show();
        f->GeneralEquationBtnClick();
        QApplication::processEvents();
        return f;
    }();
    return *form;
}

std::string ChainedFormula()
{
    std::string f;
    while (f.size() < kLength + 1)
        f += "+x<a+1><2>";
    return f.substr(1, kLength);
}

void RunPaste(benchmark::State& state, const std::string& text)
{
    TMainForm& form = EquationForm();
    const QString formula = QString::fromLatin1(text.c_str());
    QApplication::clipboard()->setText(formula);
    form.FormulaAEdit->setFocus();
    for (auto _ : state) {
        state.PauseTiming();
        form.FormulaAEdit->clear();
        QApplication::processEvents();
        state.ResumeTiming();
        form.FormulaAEdit->paste(); // what Ctrl+V does
        QApplication::processEvents();
    }
    if (form.FormulaTexts[0].size() != static_cast<std::size_t>(kLength))
        state.SkipWithError("the paste did not reach field A");
    state.counters["characters"] = static_cast<double>(form.FormulaTexts[0].size());
}

void BM_PasteLongFormula(benchmark::State& state) { RunPaste(state, LongFormula()); }
BENCHMARK(BM_PasteLongFormula)->Unit(benchmark::kMillisecond);

void BM_PasteChainedFormula(benchmark::State& state) { RunPaste(state, ChainedFormula()); }
BENCHMARK(BM_PasteChainedFormula)->Unit(benchmark::kMillisecond);

void RunLayout(benchmark::State& state, const std::string& formula)
{
    TMainForm& form = EquationForm();
    numexa::DisplayCharAdvances advances(form.FormulaLabels[0]->font());
    const numexa::CharAdvanceFn each = AdvancesOf(advances);
    int widest = 0;
    for (auto _ : state) {
        const numexa::FormulaLayout layout = numexa::LayoutFormula(formula, 9, each);
        widest = layout.widest;
        benchmark::DoNotOptimize(widest);
    }
    state.counters["widest_px"] = widest;
}

void BM_LayoutLongFormula(benchmark::State& state)
{
    RunLayout(state, LongFormula(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_LayoutLongFormula)->Arg(1250)->Arg(kLength)->Unit(benchmark::kMillisecond);

void BM_LayoutChained(benchmark::State& state)
{
    RunLayout(state, ChainedFormula());
}
BENCHMARK(BM_LayoutChained)->Unit(benchmark::kMillisecond);

void BM_LayoutByPrefixes(benchmark::State& state)
{
    TMainForm& form = EquationForm();
    const QFont font = form.FormulaLabels[0]->font();
    const numexa::test::TextWidthFn whole = [&](int size, const std::string& t) {
        return QFontMetrics(numexa::DisplayLabelFont(font, size))
            .horizontalAdvance(QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())));
    };
    const std::string formula = LongFormula(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(numexa::test::LayoutFormulaByPrefixes(formula, 9, whole).widest);
}
BENCHMARK(BM_LayoutByPrefixes)->Arg(1250)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
