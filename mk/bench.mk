# Benchmarks, run by hand and never part of `make test`: `make bench` measures the desktop game
# against sgt-sixteen and the page against a blank page, three alternated rounds each, and
# prints the figures with the load average of each round. BENCH_SECONDS per measurement.
BENCH_ROUNDS  ?= 3
BENCH_SECONDS ?= 20

.PHONY: bench bench-desktop bench-page

bench: bench-desktop bench-page

bench-desktop: build
	@tools/deps.sh bench
	bench/desktop_vs_peer.sh $(BUILD) $(BENCH_ROUNDS) $(BENCH_SECONDS)

bench-page: web
	@tools/deps.sh bench
	npm ci --no-audit --no-fund --ignore-scripts
	node bench/page_bench.mjs $(WEB_BUILD)/page $(BENCH_ROUNDS) $(BENCH_SECONDS)
