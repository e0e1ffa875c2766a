# The project's interface (`make help` lists it; plain `make` does the same). Each target
# installs what is missing first, then drives CMake through the named trees of
# CMakePresets.json: normal (build/), asan, tsan, fuzz and web.

.DEFAULT_GOAL := help

override BUILD_DIR := build
# Where `make install` puts the programs, manual pages, menu entry and icons.
PREFIX ?= /usr/local
# The port `make web-serve` listens on.
PORT ?= 8080
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# CI turns every warning into an error.
WERROR := $(if $(CI),ON,OFF)

# configure(<preset>, <extra arguments>): a tree once configured with another generator (an
# older checkout made Unix Makefiles) starts afresh, since CMake cannot switch in place.
stale = $(if $(wildcard $(1)/CMakeCache.txt),$(if $(shell grep -qs '^CMAKE_GENERATOR:INTERNAL=Ninja$$' $(1)/CMakeCache.txt || echo stale),--fresh))
configure = cmake --preset $(1) $(call stale,$(if $(filter normal,$(1)),$(BUILD_DIR),build-$(1))) \
	-DRUITVLK_WERROR=$(WERROR) $(2) >/dev/null

.PHONY: help deps deps-test build build-all run test lint asan tsan fuzz soak bench install \
	uninstall package pictures atlas clean web web-serve web-bench web-picture

help:
	@echo "make run          build the programs and open the window (ruitvlk)"
	@echo "make build        build the programs: build/ruitvlk, ruitvlk2, ruitvlk-replay, ruitvlk-atlas"
	@echo "make test         everything: lint, then the tests in the normal, ASan+UBSan, TSan and fuzz trees"
	@echo "make lint         layout, names and shell scripts (clang-format, clang-tidy, shellcheck)"
	@echo "make bench        the benchmarks"
	@echo "make soak         long runs that fail when memory, files or threads grow"
	@echo "make install      the programs, manual pages, menu entry and icons under PREFIX=$(PREFIX)"
	@echo "make uninstall    removes what make install put there, and the folders it leaves empty"
	@echo "make package      the Debian package in build/"
	@echo "make pictures     the pictures in docs/"
	@echo "make atlas        every rule at a glance in atlas/ (JOBS=$(JOBS) at once)"
	@echo "make web          the browser build in build-web/; make web-serve serves it on PORT=$(PORT)"
	@echo "make web-bench    generations per second natively and in headless Chromium (CORES=2,3: docs/browser.md)"
	@echo "make clean        removes every build tree"

# What building and running the programs needs, and what the tests add to it.
deps:
	@scripts/install-deps.sh run
deps-test:
	@scripts/install-deps.sh test

# The programs only. A new tree leaves the tests and benchmarks out; one that has them (after
# `make test`) keeps them, so that switching between the two rebuilds nothing.
build: deps
	@$(call configure,normal,$(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DRUITVLK_WITH_TESTS=OFF -DRUITVLK_WITH_BENCH=OFF))
	@cmake --build --preset programs -j $(JOBS)

# Everything in the normal tree: programs, tests and benchmarks.
build-all: deps-test
	@$(call configure,normal,-DRUITVLK_WITH_TESTS=ON -DRUITVLK_WITH_BENCH=ON)
	@cmake --build --preset normal -j $(JOBS)

run: build
	@if [ -x $(BUILD_DIR)/ruitvlk ]; then exec $(BUILD_DIR)/ruitvlk; \
	else echo "build/ruitvlk does not exist yet: the window program is not built." >&2; exit 1; fi

# The whole suite runs twice, after the lint: in the normal build and under ASan + UBSan; the
# tests that start threads or signal handlers run a third time, under ThreadSanitizer; each
# fuzz target replays its corpus and runs for a bounded time; the normal build's tests also
# drive the browser build in headless Chromium. Which tests each tree runs is in the presets.
test: build-all lint asan tsan fuzz web
	ctest --preset normal -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)
	ctest --preset fuzz -j $(JOBS)

# Layout (.clang-format), names (.clang-tidy) and the shell scripts (shellcheck) of the
# project's own files; CI fails on a finding.
lint: build-all
	@JOBS=$(JOBS) scripts/lint.sh $(BUILD_DIR)

asan: deps-test
	@$(call configure,asan,)
	@cmake --build --preset asan -j $(JOBS)

tsan: deps-test
	@$(call configure,tsan,)
	@cmake --build --preset tsan -j $(JOBS)

# libFuzzer comes with clang. Each target runs for a time that shrinks with the cores there
# are to run them side by side (20 s on 8 or more, never under 5 s); the corpora are replayed
# in full whatever the time.
FUZZ_SECONDS ?= $(shell j=$(JOBS); s=$$((j * 5 / 2)); [ $$s -gt 20 ] && s=20; [ $$s -lt 5 ] && s=5; echo $$s)
fuzz: deps-test
	@$(call configure,fuzz,-DRUITVLK_FUZZ_SECONDS=$(FUZZ_SECONDS))
	@cmake --build --preset fuzz -j $(JOBS)

# Long runs, headless and in the window under Xvfb, with the figures that must not grow.
soak: build-all
	$(BUILD_DIR)/ruitvlk-soak
	xvfb-run -a -s "-screen 0 1024x768x24" $(BUILD_DIR)/ruitvlk-window-soak 60

bench: build-all
	@$(BUILD_DIR)/ruitvlk-bench && exec $(BUILD_DIR)/ruitvlk-timeline-bench

# The programs (stripped), manual pages, desktop entry, icons and metadata under PREFIX;
# DESTDIR=... stages them elsewhere, as packagers do. build/install_manifest.txt lists them.
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX) --strip

# Removes every file the manifest of the last `make install` lists, then the folders under
# PREFIX that this leaves empty (never PREFIX itself, never a folder that holds anything else).
uninstall:
	@scripts/uninstall.sh $(BUILD_DIR)/install_manifest.txt "$(PREFIX)" "$(DESTDIR)"

# The Debian package of the same files under /usr: build/ruitvlakker_<version>-1_<arch>.deb.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# Every picture in docs/, made by the replay tool and the font sheet.
pictures: build
	@cmake --build $(BUILD_DIR) --target ruitvlk-font-sheet
	@scripts/make_pictures.sh $(BUILD_DIR) docs

# Every rule at a glance: atlas/index.html, opened from the file system by any browser. The
# atlas takes at most 64 threads.
atlas: build
	@$(BUILD_DIR)/ruitvlk-atlas --jobs $(shell j=$(JOBS); [ $$j -gt 64 ] && j=64; echo $$j) --out atlas

clean:
	rm -rf $(BUILD_DIR) build-asan build-tsan build-fuzz build-web build-stage-times

# Debian's emscripten finds the JavaScript modules of its optimiser only through NODE_PATH.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs

# The browser build: build-web/page/, one folder that any static host serves as it is. Its
# favicon is the window programs' icon, which the native build makes.
FAVICON := $(CURDIR)/$(BUILD_DIR)/packaging/icons/64x64/org.ruitvlakker.ruitvlakker.png
web: build deps-test
	@$(EMSCRIPTEN_ENV) emcmake $(call configure,web,$(if $(wildcard $(FAVICON)),-DRUITVLK_FAVICON=$(FAVICON)))
	@$(EMSCRIPTEN_ENV) cmake --build --preset web -j $(JOBS)
	@echo "The page is build-web/page/: copy that folder to any static host (see docs/browser.md), or"
	@echo "  make web-serve    serves it on http://127.0.0.1:$(PORT)/"

web-serve: web
	@exec python3 web/serve.py --directory build-web/page --port $(PORT)

# Generations per second of the same fixed run, natively and in headless Chromium; and how
# soon the page shows its first pass (cold, warm, over a slow link) and what it fetches.
web-bench: build web
	@web/tests/install-node-modules.sh
	@node web/tests/web_bench.mjs --page build-web/page --replay $(BUILD_DIR)/ruitvlk-replay \
		$(if $(CORES),--cores $(CORES))
	@node web/tests/page_load_bench.mjs --page build-web/page

# docs/web-page.png, from the browser build in headless Chromium.
web-picture: web
	@web/tests/install-node-modules.sh
	@node web/tests/page_picture.mjs --page build-web/page --out docs/web-page.png
