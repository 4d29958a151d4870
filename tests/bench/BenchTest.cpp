// The benchmark keeps working: a short run of every kind and section that this build has
// (its catalogue) succeeds and prints its part of the report, the CSV holds every tick of
// every kind, gnuplot draws it, and a name that the build lacks is refused. Nothing here
// is about timing: figures are the benchmark's to report.
#include "Bench.h"
#include "Catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Every name that some build has: kinds, then sections.
const std::set<std::string> kEveryKind{"mmtimer", "service", "kernel", "qtimer"};
const std::set<std::string> kEverySection{"scale", "kill", "window", "resolution"};

struct BenchRun {
    int status = -1;
    std::string output;  // the report
    std::string errors;
};

// The benchmark's run in this process, as its main() makes it, with what it printed.
BenchRun runBench(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "mmtimer-bench");
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    BenchRun run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run.status = bench::run(static_cast<int>(arguments.size()), argv.data());
    run.errors = testing::internal::GetCapturedStderr();
    run.output = testing::internal::GetCapturedStdout();
    return run;
}

std::vector<std::string> kindsOfThisBuild() {
    std::vector<std::string> names;
    for (const bench::Kind& kind : bench::kinds()) names.emplace_back(kind.name);
    return names;
}

std::vector<std::string> sectionsOfThisBuild() {
    std::vector<std::string> names;
    for (const bench::Section& section : bench::sections()) names.emplace_back(section.name);
    return names;
}

std::size_t csvRowsOf(const std::string& path, const std::string& kind) {
    std::ifstream csv(path);
    std::size_t rows = 0;
    for (std::string line; std::getline(csv, line);) {
        if (line.rfind(kind + ",", 0) == 0) ++rows;
    }
    return rows;
}

// A file of this test's own, in the folder it runs in, gone when the test ends.
class ScratchFile {
public:
    explicit ScratchFile(std::string name) : path_(std::move(name)) { std::remove(path_.c_str()); }
    ~ScratchFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string scratchName(const char* extension) {
    const testing::TestInfo* const test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("bench-") + test->test_suite_name() + "-" + test->name() + extension;
    for (char& c : name) {
        if (c == '/') c = '-';
    }
    return name;
}

constexpr std::size_t kTicks = 300;

class BenchKindTest : public testing::TestWithParam<std::string> {};

TEST_P(BenchKindTest, AShortRunSucceedsPrintsItsRowAndWritesEveryTick) {
    const std::string& kind = GetParam();
    const ScratchFile csv(scratchName(".csv"));
    const BenchRun run = runBench({"--only", kind, "--ticks", std::to_string(kTicks), "--csv", csv.path()});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_NE(run.output.find("## Ticks"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\n| " + kind + " | " + std::to_string(kTicks) + " | "), std::string::npos)
        << run.output;
    EXPECT_EQ(csvRowsOf(csv.path(), kind), kTicks);
}

// Each test named after its kind or section.
std::string nameOf(const testing::TestParamInfo<std::string>& info) {
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(ThisBuild, BenchKindTest, testing::ValuesIn(kindsOfThisBuild()), nameOf);

// What a section's short run must print: all of these texts, all the texts of one at
// least of the alternatives where there are any, and none of the absent ones.
struct SectionCheck {
    std::vector<std::string> arguments;
    std::vector<std::string> texts;
    std::vector<std::vector<std::string>> oneOf{};
    std::vector<std::string> absent{};
};

// The scale section's rows of one kind: every number of events, each delay.
std::vector<std::string> scaleRowsOf(const std::string& kind) {
    std::vector<std::string> rows;
    for (const char* delay : {"1", "10"}) {
        for (const char* events : {"1", "10", "100", "1000", "10000"})
            rows.push_back(std::string("\n| ") + events + " | " + delay + " | " + kind + " | ");
    }
    return rows;
}

// Every kind's rows; asio's where the build found Asio, and where not, the section says
// so. A kind that measures nothing at all is broken: one event always runs.
SectionCheck scaleCheck() {
    SectionCheck check{{"--ticks", "100"}, {"## Scale"}};
    for (const std::string kind : {"bare heap", "service", "thread per event", "epoll", "asio"}) {
        std::vector<std::string> rows = scaleRowsOf(kind);
        if (kind == "asio") {
            check.oneOf = {rows, {"\nasio: left out, "}};
        } else {
            check.texts.insert(check.texts.end(), rows.begin(), rows.end());
        }
        for (const std::string delay : {"1", "10"}) check.absent.push_back("\n| 1 | " + delay + " | " + kind + " | n/a");
    }
    return check;
}

SectionCheck checkOf(const std::string& section) {
    const std::string ticks = std::to_string(kTicks);
    if (section == "scale") return scaleCheck();
    if (section == "kill") return {{"--ticks", ticks}, {"## Kill", "timeKillEvent of an idle event, "}};
    // Linux: the window's counter equals the ticks that the service delivered. Windows:
    // the section ran the program and read its counter; whether that lies within the
    // ticks due is a matter of timing, the benchmark's to report and not a test's.
    if (section == "window")
        return {{"--ticks", ticks}, {"## Window"}, {{"counter equals ticks delivered"}, {", ticks due "}}};
    if (section == "resolution") {
        SectionCheck check{{"--ticks", "20", "--rounds", "1"}, {}};
        for (const char* events : {"1", "10"}) {
            for (const char* kind : {"kernel", "service, resolution 0", "service, resolution 1", "service, resolution 5"}) {
                check.texts.push_back(std::string("\n| ") + events + " | " + kind + " | ");
            }
        }
        check.texts.push_back("\n| 250 | service, resolution 0 | ");
        // Its two attacks on the service.
        for (const char* text : {"### Churn and hogs on one CPU", "\n| kernel | ", "\n| service, resolution 0 | ",
                                 "### A callback that overruns its period", "\n| 1 ms beside | ",
                                 "\n| 2 ms overrunning | "}) {
            check.texts.push_back(text);
        }
        return check;
    }
    return {};
}

class BenchSectionTest : public testing::TestWithParam<std::string> {};

TEST_P(BenchSectionTest, AShortRunSucceedsAndPrintsItsPart) {
    const std::string& section = GetParam();
    ASSERT_TRUE(kEverySection.contains(section)) << "no check for the section " << section;
    SectionCheck check = checkOf(section);
    check.arguments.insert(check.arguments.begin(), {"--only", section});
    const BenchRun run = runBench(check.arguments);
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    for (const std::string& text : check.texts) {
        EXPECT_NE(run.output.find(text), std::string::npos) << "no '" << text << "' in\n" << run.output;
    }
    const auto printed = [&](const std::string& text) { return run.output.find(text) != std::string::npos; };
    if (!check.oneOf.empty()) {
        EXPECT_TRUE(std::any_of(check.oneOf.begin(), check.oneOf.end(), [&](const std::vector<std::string>& texts) {
            return std::all_of(texts.begin(), texts.end(), printed);
        })) << run.output;
    }
    for (const std::string& text : check.absent) EXPECT_FALSE(printed(text)) << "'" << text << "' in\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(ThisBuild, BenchSectionTest, testing::ValuesIn(sectionsOfThisBuild()), nameOf);

TEST(BenchCatalogueTest, EveryKindOfThisBuildIsOneTheTestsKnow) {
    for (const std::string& kind : kindsOfThisBuild()) EXPECT_TRUE(kEveryKind.contains(kind)) << kind;
}

// A made-up name, and each name that another build has and this one lacks.
TEST(BenchCatalogueTest, ANameThisBuildLacksIsRefusedWithStatus2) {
    std::vector<std::string> lacking{"nosuchname"};
    const std::vector<std::string> kinds = kindsOfThisBuild();
    const std::vector<std::string> sections = sectionsOfThisBuild();
    for (const std::set<std::string>* every : {&kEveryKind, &kEverySection}) {
        for (const std::string& name : *every) {
            if (std::find(kinds.begin(), kinds.end(), name) == kinds.end() &&
                std::find(sections.begin(), sections.end(), name) == sections.end())
                lacking.push_back(name);
        }
    }
    for (const std::string& name : lacking) {
        const BenchRun run = runBench({"--ticks", "10", "--only", "mmtimer," + name});
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_NE(run.errors.find("unknown name '" + name + "'; this build has: mmtimer "), std::string::npos)
            << run.errors;
        EXPECT_EQ(run.output, "") << "it ran for " << name;
    }
}

// Where the build found gnuplot (not for the Windows program under Wine).
TEST(BenchPlotTest, GnuplotDrawsTheCsv) {
    const std::string gnuplot = MMTIMER_GNUPLOT;
    if (gnuplot.empty()) GTEST_SKIP() << "no gnuplot in this build";
    const ScratchFile csv(scratchName(".csv"));
    const ScratchFile png(scratchName(".png"));
    const BenchRun run = runBench({"--only", "mmtimer,service", "--ticks", std::to_string(kTicks), "--csv", csv.path()});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    const std::string command =
        gnuplot + " -e \"csv='" + csv.path() + "'; png='" + png.path() + "'; delay=1\" " + MMTIMER_PLOT_SCRIPT;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_TRUE(std::ifstream(png.path()).good()) << "gnuplot drew no " << png.path();
}

}  // namespace
