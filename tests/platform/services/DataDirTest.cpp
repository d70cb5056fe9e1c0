/*
 * Checks which of three candidates supplies the data folder's path, and how that folder is created
 * or refused.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/services/DataDir.h"
#include "platform/services/Log.h"

using engine::DataDir;

TEST(DataDir, ExplicitThenXdgThenHome) {
    EXPECT_EQ(DataDir::resolve("/given", "/xdg", "/home/u"), "/given");
    EXPECT_EQ(DataDir::resolve("", "/xdg", "/home/u"), "/xdg/orbit");
    EXPECT_EQ(DataDir::resolve("", "", "/home/u"), "/home/u/.local/share/orbit");
    // A relative second candidate is passed over, while a relative first one is used as given.
    EXPECT_EQ(DataDir::resolve("", "relative/xdg", "/home/u"), "/home/u/.local/share/orbit");
    EXPECT_EQ(DataDir::resolve("", "", ""), "orbit-data");
    EXPECT_EQ(DataDir::resolve("rel/dir", "", ""), "rel/dir");
}

TEST(DataDir, CreatesMissingFoldersAndReportsFailure) {
    orbit_test::TempDir dir;
    const auto nested = dir / "a" / "b" / "orbit";
    const DataDir::Result r = DataDir::prepare(nested.string());
    EXPECT_TRUE(r.ready);
    EXPECT_EQ(r.path, nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(DataDir::ensure(nested)); // already there

    // A plain file blocks the path, so neither it nor anything below it can be a folder.
    orbit_test::writeFile(dir / "file", "x");
    engine::LogCapture capture;
    std::string error;
    EXPECT_FALSE(DataDir::ensure(dir / "file", &error));
    EXPECT_FALSE(DataDir::ensure(dir / "file" / "sub", &error));
    EXPECT_FALSE(error.empty());
    // One error for each failed ensure; counted before the failing prepare below can add to it.
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 2u);
    const DataDir::Result bad = DataDir::prepare((dir / "file" / "sub").string());
    EXPECT_FALSE(bad.ready);
    EXPECT_NE(bad.error.find("cannot use the data folder"), std::string::npos);
}
