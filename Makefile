# Two entry points: `make run` builds and starts the suite, `make test` builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The compiler cache sees paths relative to the checkout, so several checkouts share its entries.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
# Test sources are compiled with precompiled headers; the cache keeps them with these allowances
# (the digest beside each precompiled header stands for its bytes: cmake/rebar.cmake).
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_PCH_EXTSUM := 1

.PHONY: deps configure build run test bench build-times clean

deps:
	@bash scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@cd $(BUILD)/program && ./Launchpad.EXE

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done

build-times:
	@bash scripts/build-times.sh $(BUILD)

clean:
	@rm -rf $(BUILD)
