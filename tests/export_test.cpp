#include <gif_lib.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/orbit_picture.h"
#include "export/gif_writer.h"
#include "export/options.h"
#include "export/progress.h"
#include "maps/orbit.h"
#include "support/child_process.h"
#include "support/program.h"
#include "support/scratch_dir.h"
#include "support/screen_buffer.h"
#include "support/sweep_frames.h"
#include "support/x_client.h"
#include "support/xvfb.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const milliseconds kTimeout(60000);

// ---- options --------------------------------------------------------------

struct OptionsCase {
    const char* name;
    std::vector<std::string> args;
    bool valid;
    ExportOptions expected;     // when valid
    const char* errorFragment;  // when not
};

void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }

ExportOptions Expect(int first, int count, int every, int delayMs) {
    ExportOptions o;
    o.output = "out.gif";
    o.first = first;
    o.count = count;
    o.every = every;
    o.delayMs = delayMs;
    return o;
}

bool Parse(std::vector<std::string> args, ExportOptions* options, std::string* error) {
    args.insert(args.begin(), "vantreel-export");
    std::vector<char*> argv(args.size() + 1, nullptr);
    std::transform(args.begin(), args.end(), argv.begin(), [](std::string& a) { return a.data(); });
    return ParseExportOptions(static_cast<int>(args.size()), argv.data(), options, error);
}

class OptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsTest, ParsesOrRejectsWithAReason) {
    const OptionsCase& c = GetParam();
    ExportOptions options;
    std::string error;
    ASSERT_EQ(Parse(c.args, &options, &error), c.valid) << error;
    if (c.valid) {
        EXPECT_EQ(options.output, c.expected.output);
        EXPECT_EQ(options.first, c.expected.first);
        EXPECT_EQ(options.count, c.expected.count);
        EXPECT_EQ(options.every, c.expected.every);
        EXPECT_EQ(options.delayMs, c.expected.delayMs);
    } else {
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, OptionsTest,
    testing::Values(
        OptionsCase{"Defaults", {"--output", "out.gif"}, true, Expect(0, 2000, 1, 16), ""},
        OptionsCase{"RestOfSweepFromFirst",
                    {"--output=out.gif", "--first", "1990"},
                    true,
                    Expect(1990, 10, 1, 16),
                    ""},
        OptionsCase{
            "Everything",
            {"--output", "out.gif", "--first", "5", "--count", "100", "--every", "7", "--delay", "40"},
            true,
            Expect(5, 100, 7, 40),
            ""},
        OptionsCase{"LastFrameOnly",
                    {"--output", "out.gif", "--first", "1999", "--count", "1"},
                    true,
                    Expect(1999, 1, 1, 16),
                    ""},
        OptionsCase{"MissingOutput", {"--first", "3"}, false, {}, "--output FILE is required"},
        OptionsCase{"UnknownOption", {"--output", "out.gif", "--fast"}, false, {}, "unknown option --fast"},
        OptionsCase{"MissingValue", {"--output", "out.gif", "--count"}, false, {}, "--count needs a value"},
        OptionsCase{
            "NotANumber", {"--output", "out.gif", "--every", "two"}, false, {}, "whole number, not 'two'"},
        OptionsCase{"Fraction", {"--output", "out.gif", "--delay", "16.5"}, false, {}, "whole number"},
        OptionsCase{"Overflow",
                    {"--output", "out.gif", "--count", "99999999999999999999"},
                    false,
                    {},
                    "whole number"},
        OptionsCase{
            "FirstPastTheSweep", {"--output", "out.gif", "--first", "2000"}, false, {}, "from 0 to 1999"},
        OptionsCase{"NegativeFirst", {"--output", "out.gif", "--first", "-1"}, false, {}, "from 0 to 1999"},
        OptionsCase{"ZeroCount", {"--output", "out.gif", "--count", "0"}, false, {}, "from 1 to 2000"},
        OptionsCase{"ZeroEvery", {"--output", "out.gif", "--every", "0"}, false, {}, "from 1 to 2000"},
        OptionsCase{"RangeRunsPastTheSweep",
                    {"--output", "out.gif", "--first", "1990", "--count", "11"},
                    false,
                    {},
                    "run past the sweep's last frame"},
        OptionsCase{
            "StrayArgument", {"--output", "out.gif", "extra"}, false, {}, "unexpected argument 'extra'"}),
    [](const testing::TestParamInfo<OptionsCase>& info) { return info.param.name; });

TEST(GifDelay, RoundsMillisecondsToTheNearestHundredth) {
    for (const auto& [ms, hundredths] : std::vector<std::pair<int, int>>{
             {0, 0}, {4, 0}, {5, 1}, {14, 1}, {15, 2}, {16, 2}, {100, 10}, {655350, 65535}}) {
        EXPECT_EQ(GifDelayHundredths(ms), hundredths) << ms << " ms";
    }
}

TEST(ProgressBar, DrawsOnATerminalOnly) {
    int master = -1;
    int slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    std::FILE* terminal = fdopen(slave, "w");
    ASSERT_NE(terminal, nullptr);
    ProgressBar bar(terminal, 4);
    for (int done = 1; done <= 4; ++done) {
        bar.Update(done);
    }
    bar.Finish();
    std::fclose(terminal);
    // The terminal may hand the writes over in several pieces; with the
    // writing side closed, reading ends once all of them are read (EIO).
    std::string text;
    char piece[1024];
    ssize_t got = 0;
    while ((got = read(master, piece, sizeof piece)) > 0) {
        text.append(piece, static_cast<std::size_t>(got));
    }
    close(master);
    EXPECT_NE(text.find("100%  4/4 frames"), std::string::npos) << text;

    std::FILE* file = std::tmpfile();
    ProgressBar silent(file, 4);
    silent.Update(2);
    silent.Finish();
    EXPECT_EQ(std::ftell(file), 0L);
    std::fclose(file);
}

// ---- the real program -----------------------------------------------------

std::unique_ptr<ChildProcess> Export(const std::vector<std::string>& args) {
    return std::make_unique<ChildProcess>(VANTREEL_EXPORT_EXE, args, ChildProcess::Environment{});
}

// A decoded GIF: each frame composed over the one before, as a viewer shows it.
struct Decoded {
    std::vector<std::vector<std::uint32_t>> frames;  // 0xRRGGBB, full canvas
    std::vector<GifImageDesc> rectangles;
    std::vector<int> delays;
    bool loops = false;
};

Decoded Decode(const fs::path& path) {
    Decoded decoded;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr || DGifSlurp(gif) == GIF_ERROR) {
        ADD_FAILURE() << "cannot decode " << path << ": "
                      << GifErrorString(gif != nullptr ? gif->Error : error);
        if (gif != nullptr) {
            DGifCloseFile(gif, &error);
        }
        return decoded;
    }
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const GifColorType c =
                    map->Colors[image.RasterBits[static_cast<std::size_t>(y) * d.Width + x]];
                canvas[static_cast<std::size_t>(d.Top + y) * gif->SWidth + d.Left + x] =
                    (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
            }
        }
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            decoded.loops =
                decoded.loops || (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                                  std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0);
        }
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        decoded.frames.push_back(canvas);
        decoded.rectangles.push_back(d);
        decoded.delays.push_back(control.DelayTime);
    }
    DGifCloseFile(gif, &error);
    return decoded;
}

// The renderer's picture of sweep frame `index`, as 0xRRGGBB words.
std::vector<std::uint32_t> Rendered(int index) {
    ScreenBuffer buffer(kScreenWidth, kScreenHeight, kBackgroundColor);
    DrawFrame(SweepRate(index), OrbitFrame(Map::Logistic()));
    std::vector<std::uint32_t> rgb(buffer.Pixels().size());
    std::transform(buffer.Pixels().begin(), buffer.Pixels().end(), rgb.begin(),
                   [](CColor c) { return c.Packed() & 0xFFFFFFU; });
    return rgb;
}

struct RangeCase {
    const char* name;
    int first;
    int count;  // -1: leave out --count
    int every;
    std::vector<int> indices;  // the sweep frames expected, in order
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class ExportRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(ExportRangeTest, EveryFrameEqualsTheRenderersFrameInMinimalRectangles) {
    const RangeCase& c = GetParam();
    const ScratchDir dir;
    const fs::path out = dir.Path() / "sweep.gif";
    std::vector<std::string> args{"--output", out.string(),           "--first", std::to_string(c.first),
                                  "--every",  std::to_string(c.every)};
    if (c.count >= 0) {
        args.insert(args.end(), {"--count", std::to_string(c.count)});
    }
    const auto exporter = Export(args);
    ASSERT_EQ(exporter->WaitExit(kTimeout), 0) << exporter->Stderr();
    EXPECT_EQ(exporter->Stderr(), "") << "no progress bar when standard error is not a terminal";
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"sweep.gif"});

    const Decoded gif = Decode(out);
    ASSERT_EQ(gif.frames.size(), c.indices.size());
    EXPECT_TRUE(gif.loops);
    std::vector<std::uint32_t> previous;
    for (std::size_t k = 0; k < c.indices.size(); ++k) {
        const std::vector<std::uint32_t> expected = Rendered(c.indices[k]);
        ASSERT_TRUE(gif.frames[k] == expected) << "frame " << k << " (sweep index " << c.indices[k] << ")";
        EXPECT_EQ(gif.delays[k], 2) << "16 ms rounds to 2 hundredths";
        const GifImageDesc& r = gif.rectangles[k];
        if (k == 0) {
            EXPECT_TRUE(r.Left == 0 && r.Top == 0 && r.Width == kScreenWidth && r.Height == kScreenHeight);
        } else {
            // The rectangle is the bounding box of the changes, or one pixel if none.
            int changedLeft = kScreenWidth;
            int changedTop = kScreenHeight;
            int changedRight = -1;
            int changedBottom = -1;
            for (int y = 0; y < kScreenHeight; ++y) {
                for (int x = 0; x < kScreenWidth; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * kScreenWidth + x;
                    if (expected[i] != previous[i]) {
                        changedLeft = std::min(changedLeft, x);
                        changedRight = std::max(changedRight, x);
                        changedTop = std::min(changedTop, y);
                        changedBottom = std::max(changedBottom, y);
                    }
                }
            }
            if (changedRight < 0) {
                EXPECT_TRUE(r.Width == 1 && r.Height == 1) << "frame " << k;
            } else {
                EXPECT_EQ(r.Left, changedLeft) << "frame " << k;
                EXPECT_EQ(r.Top, changedTop) << "frame " << k;
                EXPECT_EQ(r.Width, changedRight - changedLeft + 1) << "frame " << k;
                EXPECT_EQ(r.Height, changedBottom - changedTop + 1) << "frame " << k;
            }
        }
        previous = expected;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ExportRangeTest,
    testing::Values(RangeCase{"StartOfSweepWithUnchangedFrames", 0, 5, 1, {0, 1, 2, 3, 4}},
                    RangeCase{"ChaoticEveryThird", 1780, 7, 3, {1780, 1783, 1786}},
                    RangeCase{"RestOfTheSweep", 1997, -1, 1, {1997, 1998, 1999}}),
    [](const testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

struct BadInputCase {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the scratch directory
    const char* fragment;
};

void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

class ExportBadInputTest : public testing::TestWithParam<BadInputCase> {};

TEST_P(ExportBadInputTest, SaysWhyInOneLineExitsTwoAndLeavesNoFile) {
    const BadInputCase& c = GetParam();
    const ScratchDir dir;
    const auto exporter = Export(dir.Expand(c.args));
    EXPECT_EQ(exporter->WaitExit(kTimeout), 2);
    const std::string error = exporter->Stderr();
    EXPECT_EQ(error.rfind("vantreel-export: ", 0), 0U) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    EXPECT_EQ(exporter->Stdout(), "");
    EXPECT_TRUE(dir.Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ExportBadInputTest,
    testing::Values(
        BadInputCase{"UnknownOption", {"--output", "@/a.gif", "--loop"}, "unknown option --loop"},
        BadInputCase{"NotAWholeNumber", {"--output", "@/a.gif", "--first", "1e3"}, "whole number"},
        BadInputCase{"RangeOutsideTheSweep",
                     {"--output", "@/a.gif", "--first", "1500", "--count", "501"},
                     "past the sweep"},
        BadInputCase{"MissingOutput", {"--count", "3"}, "--output FILE is required"},
        BadInputCase{"OutputInAMissingFolder", {"--output", "@/no/such/folder/a.gif"}, "cannot write"},
        BadInputCase{"OutputIsAFolder", {"--output", "@"}, "it is a directory"},
        // Control characters from the arguments are shown escaped.
        BadInputCase{"NewlineInAMissingFolder", {"--output", "@/no\nsuch/a.gif"}, "no\\nsuch/a.gif: "},
        BadInputCase{"EscapeInAnUnknownOption", {"--output", "@/a.gif", "--\x1b[2J"}, "--\\x1b[2J"}),
    [](const testing::TestParamInfo<BadInputCase>& info) { return info.param.name; });

TEST(Export, HelpPrintsUsageAndExitsZero) {
    const auto exporter = Export({"--help"});
    EXPECT_EQ(exporter->WaitExit(kTimeout), 0);
    EXPECT_NE(exporter->Stdout().find("Usage: vantreel-export --output FILE"), std::string::npos);
    EXPECT_EQ(exporter->Stderr(), "");
}

TEST(Export, AWriteFailureMidwayExitsOneAndLeavesNoFile) {
    // A file-size limit of 64 KiB stands in for a disk that fills up: writes
    // past it fail with EFBIG (the signal that would kill the process instead
    // is ignored).
    const ScratchDir dir;
    const std::string out = (dir.Path() / "full.gif").string();
    ChildProcess exporter("/bin/sh",
                          {"-c", R"(trap '' XFSZ; ulimit -f 128; exec "$0" "$@")", VANTREEL_EXPORT_EXE,
                           "--output", out, "--first", "1700"},
                          {});
    EXPECT_EQ(exporter.WaitExit(kTimeout), 1);
    const std::string error = exporter.Stderr();
    EXPECT_NE(error.find("vantreel-export: writing " + out + " failed: "), std::string::npos) << error;
    EXPECT_TRUE(dir.Entries().empty()) << "left behind: " << dir.Entries().front();
}

TEST(Export, AFrameOfTheExportEqualsTheWindowsFrame) {
    const Xvfb server(true);
    const auto program = StartProgram(server.Display());
    XClient x(server.Display());
    int index = -1;
    const unsigned long window = WaitForFirstFrame(x, program->Pid(), milliseconds(15000), &index);
    ASSERT_NE(window, 0U) << program->Stderr();
    // A later frame than the first, read back from the window.
    std::vector<std::uint32_t> shown;
    index = WaitForSweepFrame(x, window, milliseconds(15000), 20, &shown);
    x.RequestClose(window);
    ASSERT_GE(index, 20);

    const ScratchDir dir;
    const fs::path out = dir.Path() / "one.gif";
    const auto exporter =
        Export({"--output", out.string(), "--first", std::to_string(index), "--count", "1"});
    ASSERT_EQ(exporter->WaitExit(kTimeout), 0) << exporter->Stderr();
    const Decoded gif = Decode(out);
    ASSERT_EQ(gif.frames.size(), 1U);
    EXPECT_TRUE(gif.frames[0] == shown) << "export frame " << index << " differs from the window's";
}

}  // namespace
