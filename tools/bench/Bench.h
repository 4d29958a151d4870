// The benchmark's whole run, as its main() makes it: the options read, every kind and
// section that they name run and reported on the standard output, the CSV written.
#pragma once

namespace bench {

// Returns the program's exit status: 0, 1 when a kind could not run or the CSV could
// not be written, 2 for a command line it does not take. See usage() for the options.
int run(int argc, char** argv);

}  // namespace bench
