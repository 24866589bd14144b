// Loads and saves of a profile-sized and a clipboard-sized file through the JSON file store,
// which every model does whole on each change.
#include <PellandrineCore/store/JSONFileStore.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>

#include <benchmark/benchmark.h>

namespace {

// Pins each item whose index divides by 7: of 10 items, numbers 0 and 7. The ids are random, so
// the content differs from run to run while its length stays the same.
QJsonValue makeItems(int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
                                 {"kind", "text"},
                                 {"text", QString("clip number %1 with a path /home/user/file%1").arg(i)},
                                 {"createdAt", "2026-12-12T10:00:00Z"},
                                 {"isPinned", i % 7 == 0}});
    return QJsonObject{{"items", items}, {"collections", QJsonArray{}}};
}

void BM_StoreSave(benchmark::State& state)
{
    // Declared before the store, so the directory outlives it and is removed with the file when
    // the benchmark returns.
    QTemporaryDir dir;
    pellandrine::JSONFileStore store(dir.path() + "/library.json");
    // Built outside the timed loop, so only the writes are measured.
    const QJsonValue value = makeItems(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.write(value));
}

void BM_StoreLoad(benchmark::State& state)
{
    QTemporaryDir dir;
    pellandrine::JSONFileStore store(dir.path() + "/library.json");
    (void)store.write(makeItems(static_cast<int>(state.range(0))));
    // The file is written once before this loop, so each iteration reads the same content.
    for (auto _ : state)
        benchmark::DoNotOptimize(store.read());
}

// Each Arg reaches the function as state.range(0), the item count.
BENCHMARK(BM_StoreSave)->Arg(10)->Arg(500);
BENCHMARK(BM_StoreLoad)->Arg(10)->Arg(500);

} // namespace

BENCHMARK_MAIN();
