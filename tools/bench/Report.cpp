/*
 * Turns finished runs into a Markdown table on a stream and a CSV file of each recorded tick's
 * lateness. Both functions walk the results in the order given and look at failure first: the
 * table keeps a short row with the reason, while the CSV leaves that kind out. A missing figure
 * travels as NaN through ratio() to fixed(), which writes it as "n/a", so the callers need no
 * checks of their own.
 */
#include "Report.h"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace bench {

std::string fixed(double value, int decimals) {
    if (std::isnan(value)) return "n/a";
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

namespace {

// A figure over the kernel's, or "n/a" where that gives no ratio: no kernel ran, its
// figure is zero or missing, or either is below zero (an early tick).
std::string ratio(double value, double kernel) {
    // Comparisons with NaN are false, so a NaN on either side also ends in the NaN branch. A value
    // of 30 over a kernel figure of 20 gives 1.50.
    return fixed(kernel > 0 && value >= 0 ? value / kernel : std::nan(""), 2);
}

std::string us(Nanoseconds value) { return fixed(static_cast<double>(value) / 1000.0, 1); }

}  // namespace

void printTimingTable(std::ostream& out, const std::vector<KindResult>& results) {
    // Stays null when the kernel kind is absent or failed, and then of() yields NaN and the three
    // ratio columns read "n/a".
    const Figures* kernel = nullptr;
    for (const KindResult& result : results) {
        if (result.failure.empty() && std::string(result.kind->name) == "kernel") kernel = &result.figures;
    }
    const auto of = [&](double Figures::*field) { return kernel ? kernel->*field : std::nan(""); };
    out << "| kind | ticks | lost | early | min us | median us | p99 us | p99.9 us | max us | drift us | "
           "drift of medians us | CPU ms/1k ticks | median x | p99 x | CPU x | start call us | class |\n"
           "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n";
    for (const KindResult& result : results) {
        out << "| " << result.kind->name << " | ";
        if (!result.failure.empty()) {
            out << "did not run: " << result.failure << " |\n";
            continue;
        }
        const Figures& f = result.figures;
        const TickRecorder& recorder = *result.recorder;
        out << f.ticks << " | " << f.lost << " | " << f.early << " | " << fixed(f.minUs, 1) << " | "
            << fixed(f.medianUs, 1) << " | " << fixed(f.p99Us, 1) << " | " << fixed(f.p999Us, 1) << " | "
            << fixed(f.maxUs, 1) << " | " << fixed(f.driftUs, 2) << " | " << fixed(f.driftOfMediansUs, 2) << " | "
            << fixed(f.cpuMsPer1000Ticks, 3) << " | "
            << ratio(f.medianUs, of(&Figures::medianUs)) << " | " << ratio(f.p99Us, of(&Figures::p99Us)) << " | "
            << ratio(f.cpuMsPer1000Ticks, of(&Figures::cpuMsPer1000Ticks)) << " | "
            << us(recorder.startCallTook()) << " | "
            << (recorder.recorded() > 0 ? describe(recorder.threadClass()) : "n/a") << " |\n";
    }
}

std::string writeCsv(const std::string& path, const std::vector<KindResult>& results) {
    std::ofstream out(path);
    if (!out) return "cannot write " + path;
    out << "kind,tick,lateness_us\n";
    for (const KindResult& result : results) {
        if (!result.failure.empty()) continue;
        const auto& lateness = result.recorder->lateness();
        // The vector is sized for every tick wanted, so the loop stops at recorded(); the
        // untouched zeros beyond would pass for punctual ticks.
        for (std::size_t k = 0; k < result.recorder->recorded(); ++k) {
            out << result.kind->name << ',' << (k + 1) << ','
                << fixed(static_cast<double>(lateness[k]) / 1000.0, 3) << '\n';
        }
    }
    // Closing flushes what is still buffered, so the check below also catches a write that fails
    // only at the end, as on a full disk.
    out.close();
    return out ? std::string() : "cannot write " + path;
}

}  // namespace bench
