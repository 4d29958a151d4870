# A histogram of every tick's lateness on log scales, one line per kind, from the CSV
# that `mmtimer-bench --csv` writes (kind,tick,lateness_us); the delay, in ms, goes into
# the title, if given:
#
#   gnuplot -e "csv='run.csv'; png='run.png'; delay=1" tools/bench/plot.gp
if (!exists("csv") || !exists("png")) {
    print "usage: gnuplot -e \"csv='run.csv'; png='run.png'[; delay=MS]\" plot.gp"
    exit status 2
}

# Bins of equal width on a log scale, so that ticks a few microseconds late and ticks
# whole periods late show on one plot; a bin is drawn at its start. Lateness below
# 1 us, early ticks included, joins the first bin.
binsPerDecade = 20
bin(us) = 10 ** (floor(log10(us > 1 ? us : 1) * binsPerDecade) / real(binsPerDecade))

set datafile separator comma
kinds = ' '
stats csv skip 1 using (kind = strcol(1), \
                        kinds = strstrt(kinds, ' '.kind.' ') ? kinds : kinds.kind.' ', $2) nooutput
ticks = int(STATS_max)

# Each kind's median and p99 by nearest rank, as the tables give them, read off its
# cumulative count of ticks; and its early ticks (lateness below zero).
array key[words(kinds)]
do for [i = 1:words(kinds)] {
    kind = word(kinds, i)
    set datafile separator comma
    set format x '%.3f'
    set table $cumulative
    plot csv skip 1 using (strcol(1) eq kind ? $3 : NaN):(1) smooth cumulative
    unset table
    set datafile separator whitespace
    stats $cumulative using 2 nooutput
    n = STATS_max
    stats $cumulative using ($2 >= ceil(0.5 * n) ? $1 : NaN) nooutput
    median = STATS_min
    stats $cumulative using ($2 >= ceil(0.99 * n) ? $1 : NaN) nooutput
    p99 = STATS_min
    stats $cumulative using ($1 < 0 ? $2 : 0) nooutput
    early = int(STATS_max)
    key[i] = sprintf('%s  (median %.1f µs, p99 %.1f µs%s)', kind, median, p99, \
                     early > 0 ? sprintf(', %d early, in the first bin', early) : '')
}
set datafile separator comma
set format x

set terminal pngcairo size 1000,600 font 'DejaVu Sans,10'
set output png
set title sprintf('Lateness of each tick against start + k x delay: %s%d ticks per timer', \
                  exists("delay") ? sprintf('delay %d ms, ', delay) : '', ticks)
set xlabel sprintf('lateness (µs, log scale, %d bins per decade)', binsPerDecade)
set ylabel 'ticks per bin (log scale)'
set logscale xy
set yrange [0.8:*]
set grid
set key top right
plot for [i = 1:words(kinds)] csv skip 1 \
     using (strcol(1) eq word(kinds, i) ? bin($3) : NaN):(1) smooth frequency \
     with steps linewidth 2 title key[i]
