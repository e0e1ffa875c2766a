# The project's interface: `make run`, `make test`, `make build`, `make bench`, `make lint`,
# `make soak`, `make install`, `make package`, `make pictures` and `make atlas`; the browser
# build: `make web`, `make web-serve`, `make web-bench`, `make web-picture`.
# Each installs what is missing first, then drives CMake.

BUILD_DIR := build
# Where `make install` puts the programs, manual pages, menu entry and icons.
PREFIX ?= /usr/local
ASAN_DIR := build-asan
TSAN_DIR := build-tsan
FUZZ_DIR := build-fuzz
WEB_DIR := build-web
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# CI turns every warning into an error.
WERROR := $(if $(CI),ON,OFF)
CONFIGURE = cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUITVLK_WERROR=$(WERROR) $(2)

.PHONY: deps build run test bench asan lint tsan fuzz soak install package pictures atlas \
	web web-serve web-bench web-picture

# Debian's emscripten finds the JavaScript modules of its optimiser only through NODE_PATH.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs

deps:
	@scripts/install-deps.sh

build: deps
	@$(call CONFIGURE,$(BUILD_DIR),) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -x $(BUILD_DIR)/ruitvlk ]; then exec $(BUILD_DIR)/ruitvlk; \
	else echo "build/ruitvlk does not exist yet: the window program is not built." >&2; exit 1; fi

# The whole suite runs twice, after the lint: in the normal build and under ASan + UBSan; the
# tests that start threads or signal handlers run a third time, under ThreadSanitizer; each
# fuzz target replays its corpus and runs for a bounded time; the normal build's tests also
# drive the browser build in headless Chromium.
test: build lint asan tsan fuzz web
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)
	ctest --test-dir $(TSAN_DIR) --output-on-failure -j $(JOBS) -L threads
	ctest --test-dir $(FUZZ_DIR) --output-on-failure -j $(JOBS) -L fuzz

# Layout (.clang-format) and names (.clang-tidy) of the project's own files; CI fails on a finding.
lint: build
	@JOBS=$(JOBS) scripts/lint.sh $(BUILD_DIR)

asan: deps
	@$(call CONFIGURE,$(ASAN_DIR),-DRUITVLK_SANITIZE=ON -DRUITVLK_WITH_BENCH=OFF) >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)

# Only what the threaded tests need is built here.
TSAN_TARGETS := ruitvlk ruitvlk2 ruitvlk-replay window_programs_test window_ways_out_test \
  window_capture_test window_hold_test window_frame_handoff_test window_key_queue_test \
  window_signals_test ruitvlk-atlas atlas_atlas_cli_test web_page_pace_test
tsan: deps
	@$(call CONFIGURE,$(TSAN_DIR),-DRUITVLK_THREAD_SANITIZE=ON -DRUITVLK_WITH_BENCH=OFF) >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_TARGETS)

# libFuzzer comes with clang; the fuzz tree builds nothing but the fuzz targets.
FUZZ_TARGETS := fuzz-program_cycle fuzz-replay_command_line fuzz-key_script fuzz-session_file \
	fuzz-timeline
fuzz: deps
	@$(call CONFIGURE,$(FUZZ_DIR),-DCMAKE_CXX_COMPILER=clang++ -DRUITVLK_FUZZ=ON \
	  -DRUITVLK_WITH_SDL=OFF -DRUITVLK_WITH_BENCH=OFF) >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(FUZZ_TARGETS)

# Long runs, headless and in the window under Xvfb, with the figures that must not grow.
soak: build
	$(BUILD_DIR)/ruitvlk-soak
	xvfb-run -a -s "-screen 0 1024x768x24" $(BUILD_DIR)/ruitvlk-window-soak 60

bench: build
	@if [ -x $(BUILD_DIR)/ruitvlk-bench ]; then $(BUILD_DIR)/ruitvlk-bench && \
	  $(BUILD_DIR)/ruitvlk-timeline-bench; \
	else echo "build/ruitvlk-bench does not exist yet." >&2; exit 1; fi

# The programs (stripped), manual pages, desktop entry, icons and metadata under PREFIX;
# DESTDIR=... stages them elsewhere, as packagers do.
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX) --strip

# The Debian package of the same files under /usr: build/ruitvlakker_<version>-1_<arch>.deb.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# Every picture in docs/, made by the replay tool and the font sheet.
pictures: build
	@scripts/make_pictures.sh $(BUILD_DIR) docs

# Every rule at a glance: atlas/index.html, opened from the file system by any browser.
atlas: build
	@$(BUILD_DIR)/ruitvlk-atlas --out atlas

# The browser build: build-web/page/, one folder that any static host serves as it is. Its
# favicon is the window programs' icon, which the native build makes.
FAVICON := $(CURDIR)/$(BUILD_DIR)/packaging/icons/64x64/org.ruitvlakker.ruitvlakker.png
web: build
	@$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release \
		-DRUITVLK_WERROR=$(WERROR) $(if $(wildcard $(FAVICON)),-DRUITVLK_FAVICON=$(FAVICON)) >/dev/null
	@$(EMSCRIPTEN_ENV) cmake --build $(WEB_DIR) -j $(JOBS)
	@echo "The page is $(WEB_DIR)/page/: copy that folder to any static host (see docs/browser.md), or"
	@echo "  make web-serve    serves it on http://127.0.0.1:8080/"

web-serve: web
	@exec python3 web/serve.py --directory $(WEB_DIR)/page --port 8080

# Generations per second of the same fixed run, natively and in headless Chromium; and how
# soon the page shows its first pass (cold, warm, over a slow link) and what it fetches.
web-bench: build web
	@web/tests/install-node-modules.sh
	@node web/tests/web_bench.mjs --page $(WEB_DIR)/page --replay $(BUILD_DIR)/ruitvlk-replay
	@node web/tests/page_load_bench.mjs --page $(WEB_DIR)/page

# docs/web-page.png, from the browser build in headless Chromium.
web-picture: web
	@web/tests/install-node-modules.sh
	@node web/tests/page_picture.mjs --page $(WEB_DIR)/page --out docs/web-page.png
