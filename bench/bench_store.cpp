// Store write throughput: 10,000 writes followed by one flush (one SQLite
// transaction), in a temporary data folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/services/Store.h"

namespace {

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbit-bench-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern, which then holds the real folder name. On
        // failure path stays empty, and the benchmark tests for that before opening the store.
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
};

void BM_StoreWrites10kOneFlush(benchmark::State& state) {
    // Declared before the store, so the store is destroyed first and its folder removed
    // afterwards.
    TempFolder folder;
    if (folder.path.empty()) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    engine::Store store;
    if (!store.open(folder.path)) {
        state.SkipWithError("the store could not open its file");
        return;
    }
    std::vector<std::string> keys;
    for (int i = 0; i < 10000; ++i)
        keys.push_back("key_" + std::to_string(i));
    int32_t round = 0;
    for (auto _ : state) {
        // A new round gives the int and float keys new values, while the strings stay the same. Of
        // the 10,000 keys, 3334 get ints, 3333 floats and 3333 strings.
        ++round;
        for (int i = 0; i < 10000; ++i) {
            if (i % 3 == 0)
                store.setInt(keys[i], round + i);
            else if (i % 3 == 1)
                store.setFloat(keys[i], static_cast<float>(round) * 0.5f);
            else
                store.setString(keys[i], keys[i]);
        }
        if (!store.flush()) {
            state.SkipWithError("flush failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_StoreWrites10kOneFlush)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
