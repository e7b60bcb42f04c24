// Calculating in the loading window's surface design, through the real
// window offscreen: the design, the grid's cell texts, the container edits
// and the loading count of the applied minimum row (the 3-D view draws
// nothing yet). Goal: under 1 s each.

#include <benchmark/benchmark.h>

#include "BenchMain.h"

#include <QLineEdit>
#include <QRadioButton>

#include "loading/MaxLoadingForm.h"
#include "platform/MessageBox.h"

namespace {

void RunCalculating(benchmark::State& state, bool cylinders, const char* w, const char* l, const char* h,
                    const char* n)
{
    numexa::SetMessageResponder([](const numexa::MessageRequest&) { return numexa::MessageAnswer::Ok; });
    TMaxLoadingForm form;
    form.LoadingMode = 1;
    form.show();
    (cylinders ? form.TypeCylinderRadio : form.TypeBoxRadio)->click();
    form.CylinderDiameterEdit->setText(QString::fromLatin1(w));
    form.CylinderLenEdit->setText(QString::fromLatin1(l));
    form.BoxHeightEdit->setText(QString::fromLatin1(h));
    form.RequiredNumBoxEdit->setText(QString::fromLatin1(n));
    for (auto _ : state) {
        form.ExecuteBtnClick();
        benchmark::DoNotOptimize(form.MinAreaRow);
    }
    state.counters["minRow"] = form.MinAreaRow;
    state.counters["units"] = form.Loading.LoadedUnitCount;
    numexa::SetMessageResponder({});
}

void BM_CalculatingThousandCylinders(benchmark::State& state) { RunCalculating(state, true, "100", "200", "", "1000"); }
void BM_CalculatingThreeThousandBoxes(benchmark::State& state)
{
    RunCalculating(state, false, "300", "200", "150", "3000");
}

} // namespace

BENCHMARK(BM_CalculatingThousandCylinders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculatingThreeThousandBoxes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
