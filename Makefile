# Two entry points: `make run` and `make test`. Both install what is missing,
# configure and build first.
#
# make run    installs only what building and running the two programs needs
#             (scripts/deps/build.txt, gui.txt), builds only cmdgen and
#             cmdgen-cli in a lean build folder of their own, and starts the
#             window (or, without a display, the command-line fallback).
# make test   installs everything, builds everything (the Windows program,
#             every test and the fuzz targets, every optional part required)
#             and runs every test, in a release build with warnings as errors
#             and in a build under the sanitizers.
BUILD    ?= build
ASAN_DIR ?= build-asan
RUN_DIR  ?= build-run
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?=
# The full builds leave nothing out unseen: a missing tool is a configure
# error. In the release build a warning is a build error too.
REQUIRE_FLAGS = -DCMDGEN_REQUIRE_ALL=ON
STRICT_FLAGS = $(REQUIRE_FLAGS) -DCMDGEN_WARNINGS_AS_ERRORS=ON
RUN_FLAGS = -DCMDGEN_BUILD_TESTS=OFF -DCMDGEN_BUILD_WIN32=OFF -DCMDGEN_BUILD_WEB=OFF \
            -DCMDGEN_BUILD_BENCH=OFF

.PHONY: all deps configure build run test test-release test-sanitize bench clean format \
        format-check package install soak

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(STRICT_FLAGS) $(CMAKE_FLAGS) \
	  >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# A few lines of progress; the configure and build output goes to
# $(RUN_DIR)/build.log, shown only when a step fails.
run:
	@echo "run: installing what is missing (scripts/deps: build, gui)"
	@scripts/install-deps build gui
	@mkdir -p $(RUN_DIR)
	@echo "run: configuring $(RUN_DIR)"
	@cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(RUN_FLAGS) $(CMAKE_FLAGS) \
	  >$(RUN_DIR)/build.log 2>&1 || { cat $(RUN_DIR)/build.log; exit 1; }
	@echo "run: building cmdgen and cmdgen-cli (log: $(RUN_DIR)/build.log)"
	@cmake --build $(RUN_DIR) -j $(JOBS) --target cmdgen cmdgen-cli >>$(RUN_DIR)/build.log 2>&1 || \
	  { cat $(RUN_DIR)/build.log; exit 1; }
	@echo "run: starting $(RUN_DIR)/bin/cmdgen"
	@scripts/run $(RUN_DIR)

test: test-release test-sanitize

test-release: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same tests, built with AddressSanitizer and UndefinedBehaviorSanitizer;
# the fuzz corpora replay there too.
test-sanitize: deps
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMDGEN_SANITIZE=ON \
	  $(REQUIRE_FLAGS) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS) -LE no-sanitize

# Random user sessions played into every window front end for SOAK_MINUTES
# minutes in all, shared among them: the Qt program built with the
# sanitizers, cmdgen.exe under Wine and the browser page; one line of figures
# per front end at the end (tests/session/soak.py).
SOAK_MINUTES ?= 60
soak: build
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMDGEN_SANITIZE=ON \
	  $(REQUIRE_FLAGS) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS) --target cmdgen
	@python3 tests/session/soak.py $(BUILD) $(ASAN_DIR) $(SOAK_MINUTES)

# The benchmarks: the engine, cmdgen-cli against its peers, the output box, and
# the browser page's output box in each browser engine.
bench: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMDGEN_BUILD_BENCH=ON \
	  $(STRICT_FLAGS) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target generation_bench cmdgen-cli window_bench
	@$(BUILD)/bin/generation_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@CMDGEN_CLI=$(BUILD)/bin/cmdgen-cli bench/cli-vs-peers.sh --output null
	@CMDGEN_CLI=$(BUILD)/bin/cmdgen-cli bench/cli-vs-peers.sh
	@CMDGEN_CLI=$(BUILD)/bin/cmdgen-cli bench/cli-lists.sh --output null
	@CMDGEN_CLI=$(BUILD)/bin/cmdgen-cli bench/cli-lists.sh
	@bench/window/run.sh $(BUILD)
	@cmake --build $(BUILD) -j $(JOBS) --target cmdgen_web web_test_driver window_facts
	@for engine in chromium firefox webkit; do \
	  NODE_PATH=$(BUILD)/tests/web/node/node_modules CMDGEN_WINDOW_FACTS=$(BUILD)/bin/window_facts \
	    CMDGEN_ENGINE=$$engine node bench/web/page_bench.js $(BUILD)/bin/cmdgen.html || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_DIR) $(RUN_DIR)

# Formats the C++ sources with the project's .clang-format.
format:
	@git ls-files '*.h' '*.cc' | xargs clang-format -i

# Fails, naming each file and line, where a C++ source differs from what
# .clang-format makes of it.
format-check:
	@scripts/install-deps test
	@git ls-files '*.h' '*.cc' | xargs clang-format --dry-run --Werror

# The release files in $(BUILD)/dist/: the Debian package, the Windows download
# and the browser page.
package: configure
	@cmake --build $(BUILD) -j $(JOBS) --target dist

# Installs the two programs and their data under PREFIX, staged under DESTDIR
# if given; built in the lean folder of make run, without tests.
PREFIX  ?= /usr/local
DESTDIR ?=
install:
	@scripts/install-deps build gui
	@cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(RUN_FLAGS) $(CMAKE_FLAGS) \
	  >/dev/null
	@cmake --build $(RUN_DIR) -j $(JOBS)
	@DESTDIR=$(DESTDIR) cmake --install $(RUN_DIR) --prefix $(PREFIX)
