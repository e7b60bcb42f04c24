// A formula of 10,000 characters pasted into F(x)=0's formula box, as the
// user waits for it: the paste, the change handler with the formula's layout
// over its display labels, and the drawing of the window that follows. The
// formula has exponents all along, so every part of it is laid out over the
// raised labels.
//
//   PasteLongFormula   the paste into field A of F(x)=0, drawing included
//   LayoutLongFormula  the layout alone (LayoutFormula in the display font)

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

namespace {

constexpr int kLength = 10000;

std::string LongFormula()
{
    std::string f = "x<2>";
    while (f.size() < kLength)
        f += "+3*x<2>-x";
    f.resize(kLength - 4);
    f += "-x-1"; // 10,000 characters, an equation F(x)=0 can use
    return f;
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

void BM_PasteLongFormula(benchmark::State& state)
{
    TMainForm& form = EquationForm();
    const QString formula = QString::fromLatin1(LongFormula().c_str());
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
BENCHMARK(BM_PasteLongFormula)->Unit(benchmark::kMillisecond);

void BM_LayoutLongFormula(benchmark::State& state)
{
    TMainForm& form = EquationForm();
    const std::string formula = LongFormula();
    numexa::DisplayCharAdvances advances(form.FormulaLabels[0]->font());
    const numexa::CharAdvanceFn each = [&](int size, unsigned char previous, unsigned char ch) {
        return advances(size, previous, ch);
    };
    int widest = 0;
    for (auto _ : state) {
        const numexa::FormulaLayout layout = numexa::LayoutFormula(formula, 9, each);
        widest = layout.widest;
        benchmark::DoNotOptimize(widest);
    }
    state.counters["widest_px"] = widest;
}
BENCHMARK(BM_LayoutLongFormula)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
