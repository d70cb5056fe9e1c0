// Loading the store from whatever file lies in the data folder: the input is
// the database file's bytes. Opening must never crash; when the store comes
// up backed by the file, a value set is read back and survives a flush and a
// reopen. A file that cannot be used leaves an in-memory store.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "platform/services/Store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::quietLog(), true);
    (void)quiet;
    const std::filesystem::path folder = fuzz::scratchFolder() / "store";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / engine::Store::kFileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        engine::Store store;
        const bool persistent = store.open(folder);
        for (const std::string& key : store.keys()) {
            const std::string type = store.typeOf(key);
            fuzz::require(type == "int" || type == "float" || type == "string");
            (void)store.getInt(key);
            (void)store.getFloat(key);
            (void)store.getString(key);
        }
        store.setInt("currentLevel", 4);
        store.setString("PlayerName", "fuzz");
        fuzz::require(store.getInt("currentLevel") == 4);
        const bool flushed = store.flush();
        if (persistent && flushed) {
            store.close();
            fuzz::require(store.open(folder));
            fuzz::require(store.getInt("currentLevel") == 4);
        }
    }
    return 0;
}
