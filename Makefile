# Front door of the suite: `make run` to use it, `make test` to check it.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
DEST       ?= suite
JOBS       ?= $(shell nproc)
MAKEFLAGS  += --no-print-directory

.PHONY: all deps build run install test test-unit test-asan test-fuzz bench clean

all: build

deps:
	@bash scripts/ensure-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

install: build
	@bash scripts/install.sh $(BUILD) $(DEST)

run: build
	@bash scripts/install.sh $(BUILD) suite >/dev/null
	@cd suite && ./QKMMENU2

test: test-unit test-asan test-fuzz
# The test builds treat warnings as errors (CMake's QK_WERROR, which then stays on).
test test-unit test-asan test-fuzz: export QK_WERROR = ON

test-unit: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQK_SANITIZE=ON -DQK_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS) -E Exhaustive

test-fuzz: deps
	@CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQK_FUZZ=ON -DQK_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target qk_fuzzers
	@bash scripts/run-fuzzers.sh $(FUZZ_BUILD)

bench: build
	@cmake --build $(BUILD) -j$(JOBS) --target qk_bench
	@$(BUILD)/bench/qk_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
