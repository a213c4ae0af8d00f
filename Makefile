# Thin wrapper around the CMake presets; see README.md.
JOBS ?= $(shell nproc)
PRESET ?= default
BUILD_DIR = build/$(PRESET)

.PHONY: all deps configure build run gui codeblocks test test-gui test-asan test-tsan fuzz bench format tidy clean install deb

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@test -f $(BUILD_DIR)/build.ninja || cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# The main job: list the findings of the demo workspace.
run: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target quillmark
	$(BUILD_DIR)/cli/quillmark view

# The stand-in IDE in desktop windows on the demo workspace, with the
# add-in registered (in the registry of README.md) and loaded.
gui: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target quillmark Quillmark
	$(BUILD_DIR)/cli/quillmark register
	$(BUILD_DIR)/cli/quillmark gui

# Code::Blocks (codeblocks, codeblocks-dev) with the add-in loaded, on the
# demo workspace, in a configuration folder of the run's own.
codeblocks: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target quillmark Quillmark quillmark-codeblocks
	$(BUILD_DIR)/cli/quillmark codeblocks examples/demo/demo.dsw

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# Only the tests with real windows (under xvfb-run; make test runs them too).
test-gui: build
	ctest --preset $(PRESET) -R qm_gui_tests

test-asan:
	$(MAKE) test PRESET=asan

test-tsan:
	$(MAKE) test PRESET=tsan

# Only the fuzz targets and what they link: the tests are built by the
# other presets.
fuzz:
	$(MAKE) configure PRESET=fuzz
	cmake --build --preset fuzz -j $(JOBS) --target qm_fuzzers
	scripts/run-fuzzers.sh build/fuzz

bench: build
	scripts/run-benchmarks.sh $(BUILD_DIR)

# The programs, the module, the help, the demo, the man page, the
# completions and the desktop file under PREFIX (DESTDIR for a staging root).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The Debian package, in build/<preset>/packages/ (dpkg -i installs it).
deb: build
	cpack -G DEB --config $(BUILD_DIR)/CPackConfig.cmake -B $(BUILD_DIR)/packages
	@ls $(BUILD_DIR)/packages/*.deb

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

tidy: configure
	git ls-files '*.cpp' | xargs clang-tidy -p $(BUILD_DIR) --quiet

clean:
	rm -rf build
