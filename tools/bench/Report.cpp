#include "Report.h"

#include <fstream>
#include <functional>
#include <iomanip>
#include <optional>
#include <sstream>

namespace bench {

std::string fixed(double value, int decimals) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

namespace {

// "52.3 (1.02x)", "52.3 (-)" where the kernel's figure gives no ratio (none, zero, or
// a value below zero: an early tick), or "52.3" where no kernel ran.
std::string withRatio(std::optional<double> value, bool ratios, std::optional<double> kernel,
                      int decimals) {
    if (!value) return "n/a";
    std::string text = fixed(*value, decimals);
    if (!ratios) return text;
    if (kernel && *kernel > 0 && *value >= 0) {
        text += " (" + fixed(*value / *kernel, 2) + "x)";
    } else {
        text += " (-)";
    }
    return text;
}

struct Column {
    const char* heading;
    int decimals;
    std::function<std::optional<double>(const Figures&)> value;
};

const std::vector<Column>& columns() {
    static const std::vector<Column> all = {
        {"ticks", 0, [](const Figures& f) { return static_cast<double>(f.ticks); }},
        {"lost", 0, [](const Figures& f) { return static_cast<double>(f.lost); }},
        {"min us", 1, [](const Figures& f) { return f.minUs; }},
        {"median us", 1, [](const Figures& f) { return f.medianUs; }},
        {"p99 us", 1, [](const Figures& f) { return f.p99Us; }},
        {"p99.9 us", 1, [](const Figures& f) { return f.p999Us; }},
        {"max us", 1, [](const Figures& f) { return f.maxUs; }},
        {"drift us", 2, [](const Figures& f) { return f.driftUs; }},
        {"CPU ms/1k ticks", 3, [](const Figures& f) { return f.cpuMsPer1000Ticks; }},
    };
    return all;
}

const KindResult* kernelOf(const std::vector<KindResult>& results) {
    for (const KindResult& result : results) {
        if (result.failure.empty() && std::string(result.kind->name) == "kernel") return &result;
    }
    return nullptr;
}

}  // namespace

void printTimingTable(std::ostream& out, const std::vector<KindResult>& results,
                      const Schedule& schedule) {
    const KindResult* const kernel = kernelOf(results);
    out << "| kind |";
    for (const Column& column : columns()) out << ' ' << column.heading << " |";
    out << "\n|---|";
    for (std::size_t i = 0; i < columns().size(); ++i) out << "---:|";
    out << '\n';
    for (const KindResult& result : results) {
        out << "| " << result.kind->name << " |";
        if (!result.failure.empty()) {
            out << " did not run: " << result.failure << " |";
            for (std::size_t i = 1; i < columns().size(); ++i) out << " |";
            out << '\n';
            continue;
        }
        for (const Column& column : columns()) {
            const std::optional<double> reference =
                kernel ? column.value(kernel->figures) : std::nullopt;
            out << ' '
                << withRatio(column.value(result.figures), kernel != nullptr, reference,
                             column.decimals)
                << " |";
        }
        out << '\n';
    }

    out << "\n- CPU of one core at " << fixed(1000.0 / schedule.delayMs, 0) << " ticks/s:";
    for (const KindResult& result : results) {
        if (!result.failure.empty() || !result.figures.cpuMsPer1000Ticks) continue;
        out << ' ' << result.kind->name << ' '
            << fixed(*result.figures.cpuMsPer1000Ticks / (10.0 * schedule.delayMs), 3) << " %";
    }
    out << "\n- Early ticks (lateness below zero):";
    for (const KindResult& result : results) {
        if (!result.failure.empty()) continue;
        out << ' ' << result.kind->name << ' ' << result.figures.early;
    }
    out << "\n- Drift by the medians of the first and last tenth, us:";
    for (const KindResult& result : results) {
        if (!result.failure.empty()) continue;
        out << ' ' << result.kind->name << ' ' << fixed(result.figures.driftOfMediansUs, 2);
    }
    out << "\n- Scheduling class of the ticking thread:";
    for (const KindResult& result : results) {
        if (!result.failure.empty() || result.recorder->recorded() == 0) continue;
        out << ' ' << result.kind->name << ' ';
        out << describe(result.recorder->threadClass());
    }
    out << "\n- Start of each schedule: the clock read just before the call that starts the timer;"
           "\n  the timer fixes its own start within that call, which took:";
    for (const KindResult& result : results) {
        if (!result.failure.empty()) continue;
        if (std::string(result.kind->name) == "kernel") {
            out << " kernel 0 (its own reading)";
        } else {
            out << ' ' << result.kind->name << ' '
                << fixed(static_cast<double>(result.recorder->startCallTook()) / 1000.0, 1)
                << " us";
        }
    }
    out << '\n';
}

std::string writeCsv(const std::string& path, const std::vector<KindResult>& results) {
    std::ofstream out(path);
    if (!out) return "cannot write " + path;
    out << "kind,tick,lateness_us\n";
    for (const KindResult& result : results) {
        if (!result.failure.empty()) continue;
        const auto& lateness = result.recorder->lateness();
        for (std::size_t k = 0; k < result.recorder->recorded(); ++k) {
            out << result.kind->name << ',' << (k + 1) << ','
                << fixed(static_cast<double>(lateness[k]) / 1000.0, 3) << '\n';
        }
    }
    out.close();
    return out ? std::string() : "cannot write " + path;
}

}  // namespace bench
