// mmtimer-bench: how well our timers keep time, next to the kernel's limit and a peer,
// in the manner of a kernel latency tester (Bench.h).
#include "Bench.h"

int main(int argc, char** argv) {
    return bench::run(argc, argv);
}
