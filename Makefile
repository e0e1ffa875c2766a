# The project's interface: `make run`, `make test`, `make build`, `make bench`, `make lint`.
# Each installs what is missing first, then drives CMake.

BUILD_DIR := build
ASAN_DIR := build-asan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# CI turns every warning into an error.
WERROR := $(if $(CI),ON,OFF)
CONFIGURE = cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUITVLK_WERROR=$(WERROR) $(2)

.PHONY: deps build run test bench asan lint

deps:
	@scripts/install-deps.sh

build: deps
	@$(call CONFIGURE,$(BUILD_DIR),) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -x $(BUILD_DIR)/ruitvlk ]; then exec $(BUILD_DIR)/ruitvlk; \
	else echo "build/ruitvlk does not exist yet: the window program is not built." >&2; exit 1; fi

# The whole suite runs twice: in the normal build and under ASan + UBSan, after the lint.
test: build lint asan
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# Layout (.clang-format) and names (.clang-tidy) of the project's own files; CI fails on a finding.
lint: build
	@JOBS=$(JOBS) scripts/lint.sh $(BUILD_DIR)

asan: deps
	@$(call CONFIGURE,$(ASAN_DIR),-DRUITVLK_SANITIZE=ON -DRUITVLK_WITH_BENCH=OFF) >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)

bench: build
	@if [ -x $(BUILD_DIR)/ruitvlk-bench ]; then exec $(BUILD_DIR)/ruitvlk-bench; \
	else echo "build/ruitvlk-bench does not exist yet." >&2; exit 1; fi
