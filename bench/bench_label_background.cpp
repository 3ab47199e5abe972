// The background of an 80 x 60 mm label with 50 background rows (texts, lines, rectangles, ellipses,
// pictures) painted and packed, per label: what each background download and each label data cache
// costs before anything is sent.
#include "label_bench_data.h"

#include "label/label_definition_rows.h"
#include "label/label_picture.h"
#include "support/stream.h"

#include <benchmark/benchmark.h>

namespace {

scalink::TMyStringsDynArray BenchRows()
{
    const std::string text = scalink::bench::BenchLabelDefinition();
    scalink::TMemoryStream stream(scalink::TMyBytes(text.begin(), text.end()));
    return scalink::ReadLabelDefinitionRows(&stream, 65001);
}

void BM_LabelBackgroundRenderAndPack(benchmark::State& state)
{
    const scalink::TMyStringsDynArray rows = BenchRows();
    for (auto _ : state) {
        const scalink::TLabelBackground background = scalink::RenderLabelBackground(rows);
        benchmark::DoNotOptimize(background.Packed.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("labels");
}
BENCHMARK(BM_LabelBackgroundRenderAndPack)->Unit(benchmark::kMillisecond);

void BM_LabelBackgroundPackOnly(benchmark::State& state)
{
    scalink::TBitmap picture(640, 480);
    for (auto _ : state) benchmark::DoNotOptimize(scalink::PackLabelPicture(picture).data());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelBackgroundPackOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
