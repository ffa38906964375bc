# Front door of the suite: `make run` to use it, `make test` to check it.
#
# `make run` and `make install` build only the programs and need only the packages they link;
# the tests and the benchmarks are built (and their packages installed) by `make test` and
# `make bench`. All of them share the build folder: each names the options it needs and leaves
# the others as the folder has them.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
PREFIX     ?= $(HOME)/.local
JOBS       ?= $(shell nproc)
MAKEFLAGS  += --no-print-directory
CONFIGURE   = cmake -S . -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps programs build run install uninstall test test-unit test-asan test-fuzz fuzz-long fuzz-merge fuzzers bench kill-loop clean

all: build

deps:
	@bash scripts/ensure-deps.sh program test bench

# The programs alone.
programs:
	@bash scripts/ensure-deps.sh program
	@$(CONFIGURE) -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target qk_programs

# The programs, the tests and the benchmarks, so that a test run also keeps the benchmarks
# compiling.
build:
	@bash scripts/ensure-deps.sh program test bench
	@$(CONFIGURE) -B $(BUILD) -DQK_TESTS=ON -DQK_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# `make install` puts the suite under PREFIX (lib/qk and the qk command in bin); with DEST=dir it
# makes or updates one program directory at dir instead, as `make run` does under ./suite.
install: programs
ifdef DEST
	@bash scripts/install.sh $(BUILD) $(DEST)
else
	@bash scripts/install-prefix.sh $(BUILD) $(PREFIX)
endif

uninstall:
	@bash scripts/uninstall-prefix.sh $(PREFIX)

run: programs
	@bash scripts/install.sh $(BUILD) suite >/dev/null
	@cd suite && ./QKMMENU2

test: test-unit test-asan test-fuzz
# The test builds treat warnings as errors (CMake's QK_WERROR, which then stays on).
test test-unit test-asan test-fuzz fuzz-merge fuzzers: export QK_WERROR = ON

test-unit: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

test-asan:
	@bash scripts/ensure-deps.sh program test
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQK_SANITIZE=ON -DQK_TESTS=ON -DQK_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS) -E Exhaustive

test-fuzz: fuzzers
	@bash scripts/run-fuzzers.sh $(FUZZ_BUILD)

# The long run: every target until it has run 10 million inputs, six targets at a time.
fuzz-long: fuzzers
	@bash scripts/run-fuzzers.sh $(FUZZ_BUILD) --long

# Each kept corpus merged down to the inputs that add coverage (the named seeds all stay).
fuzz-merge: fuzzers
	@bash scripts/run-fuzzers.sh $(FUZZ_BUILD) --merge

fuzzers:
	@bash scripts/ensure-deps.sh program test
	@CXX=clang++ $(CONFIGURE) -B $(FUZZ_BUILD) -DQK_FUZZ=ON -DQK_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target qk_fuzzers

bench:
	@bash scripts/ensure-deps.sh program bench
	@$(CONFIGURE) -B $(BUILD) -DQK_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target qk_bench
	@$(BUILD)/bench/qk_bench

# Every kill point of every journey through the programs, then the agreement check
# (tests/kill_loop/kill_loop.py); QK_KILL_LOOP_STRICT=1 makes a disagreement fail it.
kill-loop: build
	@python3 tests/kill_loop/kill_loop.py $(BUILD) --long --jobs 6

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
