# Fuzzing: the libFuzzer targets of fuzz/, in a clang build of their own with ASan and UBSan.
#   make fuzz [FUZZ_SECONDS=60] [FUZZ_TARGETS="pictures saves"]   as long as asked, each target
#     in turn, growing the corpora in $(FUZZ_BUILD)/corpus/; crashes land in $(FUZZ_BUILD)/crashes/
#   make fuzz-test   the bounded run of `make test`: every target from the committed seeds, with
#     a fixed seed and number of runs, so the same inputs each time
#   make fuzz-corpus   remakes the seeds of fuzz/corpus/ with the project's tools
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= pictures png saves keys script game imports
# About 20 seconds each on one core.
FUZZ_TEST_RUNS_pictures ?= 8000
FUZZ_TEST_RUNS_png ?= 2000000
FUZZ_TEST_RUNS_saves ?= 80000
FUZZ_TEST_RUNS_keys ?= 70000
FUZZ_TEST_RUNS_script ?= 300000
FUZZ_TEST_RUNS_game ?= 8000
FUZZ_TEST_RUNS_imports ?= 1000000
FUZZ_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
FUZZ_FLAGS := -timeout=20 -print_final_stats=1
# The longest input each target takes (it refuses longer ones). Without a bound libFuzzer grows
# inputs only as slowly as its length control lets it, from the longest seed: the whole-game
# target's stayed at 64 bytes, a few seconds of play.
FUZZ_FLAGS_pictures := -max_len=41000
FUZZ_FLAGS_png := -max_len=20000
FUZZ_FLAGS_saves := -max_len=2000
FUZZ_FLAGS_keys := -max_len=4096
FUZZ_FLAGS_script := -max_len=4096
FUZZ_FLAGS_game := -max_len=512 -len_control=0
FUZZ_FLAGS_imports := -max_len=4096

.PHONY: fuzz fuzz-build fuzz-test fuzz-corpus

fuzz-build:
	@tools/deps.sh build fuzz
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBLOCKSHIFT_FUZZ=ON -DBLOCKSHIFT_DESKTOP=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

fuzz-test: $(addprefix fuzz-test-,$(FUZZ_TARGETS))
fuzz: $(addprefix fuzz-run-,$(FUZZ_TARGETS))

# fuzz-test-T: the committed seeds of T (every crash ever found among them), then a fixed
# number of runs from a fixed seed, on a copy so the committed corpus stays as it is.
# fuzz-run-T: FUZZ_SECONDS of T, growing its corpus in $(FUZZ_BUILD)/corpus/T.
define fuzz_rules
.PHONY: fuzz-test-$(1) fuzz-run-$(1)
fuzz-test-$(1): fuzz-build
	@echo "== fuzz $(1): $(FUZZ_TEST_RUNS_$(1)) runs =="
	@rm -rf $(FUZZ_BUILD)/test-corpus/$(1) && mkdir -p $(FUZZ_BUILD)/test-corpus/$(1)
	@cp fuzz/corpus/$(1)/* $(FUZZ_BUILD)/test-corpus/$(1)/
	@$(FUZZ_ENV) $(FUZZ_BUILD)/fuzz/fuzz_$(1) $(FUZZ_FLAGS) $(FUZZ_FLAGS_$(1)) -seed=1 -runs=$(FUZZ_TEST_RUNS_$(1)) \
	  -max_total_time=60 -artifact_prefix=$(FUZZ_BUILD)/fuzz-test-$(1)- \
	  $(FUZZ_BUILD)/test-corpus/$(1) >$(FUZZ_BUILD)/fuzz-test-$(1).log 2>&1 || \
	  { tail -n 40 $(FUZZ_BUILD)/fuzz-test-$(1).log; exit 1; }
	@grep -E '^#[0-9]+ +DONE|^stat::(number_of_executed_units|average_exec_per_sec)' \
	  $(FUZZ_BUILD)/fuzz-test-$(1).log
fuzz-run-$(1): fuzz-build
	@echo "== fuzz $(1) for $(FUZZ_SECONDS) s =="
	@mkdir -p $(FUZZ_BUILD)/corpus/$(1) $(FUZZ_BUILD)/crashes
	@$(FUZZ_ENV) $(FUZZ_BUILD)/fuzz/fuzz_$(1) $(FUZZ_FLAGS) $(FUZZ_FLAGS_$(1)) -max_total_time=$(FUZZ_SECONDS) \
	  -artifact_prefix=$(FUZZ_BUILD)/crashes/$(1)- $(FUZZ_BUILD)/corpus/$(1) fuzz/corpus/$(1) || \
	  { echo "fuzz_$(1) found a crash: add it to fuzz/corpus/$(1)/ and mend the fault"; exit 1; }
endef
$(foreach t,$(FUZZ_TARGETS),$(eval $(call fuzz_rules,$(t))))

fuzz-corpus: fuzz-build
	fuzz/make-corpus.sh $(FUZZ_BUILD)

TEST_EXTRA += fuzz-test
TEST_DEPS += fuzz
CLEAN_DIRS += $(FUZZ_BUILD)
