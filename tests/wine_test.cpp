// The Windows build under Wine, in a private Xvfb and a Wine prefix made for
// the run: its window shows exact frames of the sweep and closes with status
// 0, it fails with one line and status 1 without a display, and its
// vantreel-export writes the same bytes as the Linux build's.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/animation_checks.h"
#include "support/child_process.h"
#include "support/program.h"
#include "support/scratch_dir.h"
#include "support/sweep_frames.h"
#include "support/x_client.h"
#include "support/xvfb.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const milliseconds kStartTimeout(60000);
// Without a window manager, Wine takes seconds to tear an SDL window down.
const milliseconds kExitTimeout(30000);

std::string Required(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        throw std::runtime_error(std::string(name) + " must name the Windows build's file");
    }
    return value;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The Wine prefix and the X server, shared by all tests of the run.
class WineEnvironment : public testing::Environment {
public:
    void SetUp() override {
        prefix_ = std::make_unique<ScratchDir>();
        server_ = std::make_unique<Xvfb>(true);
        // One wine server for the whole run: by default it exits a few
        // seconds after its last program, and a program started just then
        // fails at once with status 1.
        fs::create_directories(prefix_->Path() / "prefix");
        ChildProcess persistent(VANTREEL_WINESERVER, {"--persistent"}, Variables(std::nullopt));
        ASSERT_EQ(persistent.WaitExit(milliseconds(10000)), 0) << persistent.Stderr();
        // Made once up front, so that no test's timing includes it.
        ChildProcess boot(VANTREEL_WINE, {"wineboot", "--init"}, Variables(server_->Display()));
        booted_ = boot.WaitExit(milliseconds(120000)) == 0;
        ASSERT_TRUE(booted_) << "wineboot failed\n" << boot.Stderr();
    }
    void TearDown() override {
        ChildProcess stop(VANTREEL_WINESERVER, {"--kill"}, Variables(std::nullopt));
        stop.WaitExit(milliseconds(10000));
        server_.reset();
        prefix_.reset();
    }

    // Wine in the run's own prefix, quiet, and without the .NET and HTML
    // runtimes that it would otherwise offer to download.
    static ChildProcess::Environment Variables(const std::optional<std::string>& display) {
        return ProgramEnvironment(display, {{"WINEPREFIX", (prefix_->Path() / "prefix").string()},
                                            {"WINEDEBUG", "-all"},
                                            {"WINEDLLOVERRIDES", "mscoree,mshtml="}});
    }

    static std::unique_ptr<ScratchDir> prefix_;
    static std::unique_ptr<Xvfb> server_;
    static bool booted_;
};

std::unique_ptr<ScratchDir> WineEnvironment::prefix_;
std::unique_ptr<Xvfb> WineEnvironment::server_;
bool WineEnvironment::booted_ = false;

const auto* const kWineEnvironment = testing::AddGlobalTestEnvironment(new WineEnvironment);

class WineTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WineEnvironment::booted_) << "Wine is not set up"; }

    static const std::string& Display() { return WineEnvironment::server_->Display(); }

    static std::unique_ptr<ChildProcess> Run(const std::string& exe, const std::vector<std::string>& args,
                                             const std::optional<std::string>& display) {
        std::vector<std::string> command{exe};
        command.insert(command.end(), args.begin(), args.end());
        return std::make_unique<ChildProcess>(VANTREEL_WINE, command, WineEnvironment::Variables(display));
    }
};

TEST_F(WineTest, TheWindowShowsTheSweepAndClosesWithStatusZero) {
    const auto program = Run(Required("VANTREEL_WINDOWS_EXE"), {}, Display());
    XClient x(Display());
    int first = -1;
    const unsigned long window = WaitForFirstFrame(x, program->Pid(), kStartTimeout, &first);
    ASSERT_NE(window, 0U) << "the window never showed a frame of the sweep\n" << program->Stderr();
    ExpectAnimatedWindow(x, window, first, kStartTimeout);

    x.RequestClose(window);
    EXPECT_EQ(program->WaitExit(kExitTimeout), 0) << program->Stderr();
    EXPECT_EQ(program->Stdout(), "");
}

TEST_F(WineTest, WithoutADisplayItPrintsOneErrorLineAndExitsOne) {
    const auto program = Run(Required("VANTREEL_WINDOWS_EXE"), {}, std::nullopt);
    EXPECT_EQ(program->WaitExit(kExitTimeout), 1) << program->Stderr();
    // Windows ends the line in CRLF.
    EXPECT_TRUE(testing::internal::RE::FullMatch(
        program->Stdout(), testing::internal::RE("Error in CSDL::[A-Za-z]+ : [^\n]+\r?\n")))
        << program->Stdout();
}

TEST_F(WineTest, ExportWritesTheSameFileAsTheLinuxBuild) {
    const ScratchDir dir;
    const fs::path windows = dir.Path() / "windows.gif";
    const fs::path linux = dir.Path() / "linux.gif";
    const auto exporter =
        Run(Required("VANTREEL_WINDOWS_EXPORT_EXE"), {"--output", windows.string()}, std::nullopt);
    ChildProcess native(Required("VANTREEL_LINUX_EXPORT_EXE"), {"--output", linux.string()}, {});
    ASSERT_EQ(exporter->WaitExit(kStartTimeout), 0) << exporter->Stderr();
    ASSERT_EQ(native.WaitExit(kStartTimeout), 0) << native.Stderr();
    const std::string expected = ReadAll(linux);
    ASSERT_GT(expected.size(), 1000000U);
    EXPECT_TRUE(ReadAll(windows) == expected) << "the Windows export differs from the Linux export";
}

struct BadInputCase {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the scratch directory
};

void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

class WineExportBadInputTest : public WineTest, public testing::WithParamInterface<BadInputCase> {};

TEST_P(WineExportBadInputTest, ExitsTwoWithOneLineAndLeavesNoFile) {
    const BadInputCase& c = GetParam();
    const ScratchDir dir;
    const auto exporter = Run(Required("VANTREEL_WINDOWS_EXPORT_EXE"), dir.Expand(c.args), std::nullopt);
    EXPECT_EQ(exporter->WaitExit(kStartTimeout), 2);
    const std::string error = exporter->Stderr();
    EXPECT_EQ(error.rfind("vantreel-export: ", 0), 0U) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_TRUE(dir.Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, WineExportBadInputTest,
    testing::Values(BadInputCase{"UnknownOption", {"--output", "@/a.gif", "--loop"}},
                    BadInputCase{"NotAWholeNumber", {"--output", "@/a.gif", "--every", "x"}},
                    BadInputCase{"RangeOutsideTheSweep", {"--output", "@/a.gif", "--first", "2000"}},
                    BadInputCase{"MissingOutput", {"--count", "3"}},
                    BadInputCase{"OutputIsAFolder", {"--output", "@"}}),
    [](const testing::TestParamInfo<BadInputCase>& info) { return info.param.name; });

}  // namespace
