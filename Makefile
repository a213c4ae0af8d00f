# Thin wrapper around the CMake presets; see README.md.
JOBS ?= $(shell nproc)
PRESET ?= default
BUILD_DIR = build/$(PRESET)

.PHONY: all deps configure build run gui codeblocks test test-gui screenshots test-asan test-tsan fuzz bench format tidy clean install deb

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

# The README's pictures in docs/, taken by the GUI tests on a copy of the
# demo workspace in a folder of its own, so that no build or home path
# shows in them. Every test's pictures are in $(BUILD_DIR)/screenshots.
SHOT_DEMO = /tmp/quillmark-demo
SHOT_DIR = $(BUILD_DIR)/screenshots/readme
CB_TESTS = $(BUILD_DIR)/tests/cbhost/qm_cbhost_tests
screenshots: build
	rm -rf $(SHOT_DEMO) $(SHOT_DIR)
	mkdir -p $(SHOT_DEMO)
	cp -r examples/demo $(SHOT_DEMO)/demo
	QM_TEST_DEMO_WORKSPACE=$(SHOT_DEMO)/demo/demo.dsw QM_SCREENSHOT_DIR=$(abspath $(SHOT_DIR)) \
	  xvfb-run -a -n 250 -s "-screen 0 1280x1024x24" $(BUILD_DIR)/tests/gui/qm_gui_tests \
	  --gtest_filter='MainWindowTest.AButton*:ContainerViewerTest.*:OptionSheetTest.EveryTab*'
	cp $(SHOT_DIR)/main.png docs/quillmark-gui.png
	cp $(SHOT_DIR)/stl-viewer.png docs/stl-viewer.png
	cp $(SHOT_DIR)/find-copy.png docs/find-copy.png
	cp $(SHOT_DIR)/option-page-0.png docs/option-page.png
	if [ -x $(CB_TESTS) ]; then \
	  mkdir -p $(SHOT_DIR) $(SHOT_DEMO)/stl && cp examples/stl/*.cpp examples/stl/*.h $(SHOT_DEMO)/stl && \
	  (cd $(SHOT_DEMO)/stl && c++ -std=c++20 -g -O0 StlDemo.cpp -o stl_demo) && \
	  QM_TEST_DEMO_WORKSPACE=$(SHOT_DEMO)/demo/demo.dsw QM_TEST_STL_DEMO=$(SHOT_DEMO)/stl/stl_demo \
	  QM_SCREENSHOT_DIR=$(abspath $(SHOT_DIR)) QM_SOURCE_DIR=$(CURDIR) NO_AT_BRIDGE=1 \
	  xvfb-run -a -s "-screen 0 1280x900x24" $(CB_TESTS) \
	    --gtest_filter='*ForTheReadme:*TheOptionSheetOpens*' && \
	  for shot in log options viewer; do \
	    cp $(SHOT_DIR)/codeblocks-$$shot.png docs/codeblocks-$$shot.png; done; \
	fi
	rm -rf $(SHOT_DEMO)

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
