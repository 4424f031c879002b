# Chlorvex: the two set-up commands are `make run` and `make test`.
# Each installs what is missing (Debian packages, via scripts/install-deps),
# configures and builds into build/, then runs.

BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test sanitize-build test-sanitize fuzz bench install package package-check clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The desktop application needs a display; without one (a bare terminal or
# ssh session) the models' results at the defaults are printed instead.
run: build
	@if [ -x $(BUILD)/src/chlorvex ] && { [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ] || [ -n "$$QT_QPA_PLATFORM" ]; }; then \
	  $(BUILD)/src/chlorvex $(ARGS); \
	else \
	  [ -x $(BUILD)/src/chlorvex ] && echo "No display found: printing the models' results at the defaults instead (chlorvex-cli)."; \
	  $(BUILD)/src/chlorvex-cli eval; \
	  $(BUILD)/src/chlorvex-cli eval --model energy; \
	fi

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

# The non-GUI layers again under AddressSanitizer and UndefinedBehaviorSanitizer,
# with a short fixed-seed mutation run over the file readers (fuzz_readers).
# The Python module is left out: the interpreter would have to load the
# sanitizers' runtime before it.
sanitize-build: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCHLORVEX_SANITIZE=ON \
	  -DCHLORVEX_GUI=OFF -DCHLORVEX_BENCH=OFF -DCHLORVEX_PYTHON=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

test-sanitize: sanitize-build
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900

# A longer run of the readers' mutation driver under the sanitizers:
# `make fuzz FUZZ_RUNS=1000000 FUZZ_SEED=7`. An input slower than 1 s is kept
# in the current folder and the run fails.
FUZZ_RUNS ?= 50000
FUZZ_SEED ?= 2
fuzz: sanitize-build
	@$(ASAN_BUILD)/tests/fuzz_readers --runs $(FUZZ_RUNS) --seed $(FUZZ_SEED) tests/fuzz/corpus

bench: build
	@for b in $(BUILD)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; "$$b" --benchmark_min_time=0.2; \
	done

# Into CMAKE_INSTALL_PREFIX (/usr/local unless configured otherwise); the MIME
# and menu databases there are refreshed at the end.
install: build
	@cmake --install $(BUILD)

# The Debian packages, $(BUILD)/chlorvex_<version>-1_<arch>.deb and the Python
# module's $(BUILD)/python3-chlorvex_<version>-1_<arch>.deb.
package: build
	@rm -f $(BUILD)/chlorvex_*.deb $(BUILD)/python3-chlorvex_*.deb
	@cmake --build $(BUILD) --target package

# The package unpacked into a scratch root and checked: its file list, the
# metadata validators and lintian.
package-check: package
	@bash packaging/check-package $(BUILD)

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD)
