# railrun: `make play` to play, `make test` to run every test. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(CI),true)
CMAKE_FLAGS += -DRAILRUN_WERROR=ON
endif

# Formatting: Debian's clang-format, pinned by version (its python diff script needs python3).
CLANG_FORMAT_VERSION := 14
CLANG_FORMAT := clang-format-$(CLANG_FORMAT_VERSION)
CLANG_FORMAT_DIFF := clang-format-diff-$(CLANG_FORMAT_VERSION)

# Debian packages the build and the tests need.
PACKAGES := build-essential cmake pkg-config libsqlite3-dev nlohmann-json3-dev libgtest-dev \
  libgmock-dev libbenchmark-dev libsdl2-dev libimgui-dev libstb-dev libgl-dev libgl1-mesa-dri \
  libegl1 libegl-mesa0 \
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev fonts-dejavu-core xvfb xauth python3 \
  clang-format-$(CLANG_FORMAT_VERSION)

# What `make fuzz` adds: clang and its runtime libraries (libFuzzer, the sanitizers).
FUZZ_PACKAGES := clang libclang-rt-dev
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= $(JOBS)
FUZZ_BUILD ?= build-fuzz
FUZZ_TARGETS ?= scene script tracks png

.PHONY: all deps build test play install bench sanitize sanitize-headless fuzz clean format format-check

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:" $$missing; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=; else SUDO=sudo; fi; \
	  $$SUDO apt-get update -q && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -q $$missing; \
	fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# `make play` builds only the game and its assets, quietly (the full output goes to
# $(BUILD)/play-build.log and is shown when the build fails).
play: deps
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  echo "Configuring the build in $(BUILD)/ ..."; \
	  mkdir -p $(BUILD); cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > $(BUILD)/configure.log 2>&1 || { cat $(BUILD)/configure.log; exit 1; }; \
	fi
	@echo "Building railrun and its assets ..."
	@cmake --build $(BUILD) -j $(JOBS) --target railrun > $(BUILD)/play-build.log 2>&1 || \
	  { tail -n 60 $(BUILD)/play-build.log; echo "The build failed; the whole output is in $(BUILD)/play-build.log"; exit 1; }
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  exec ./$(BUILD)/railrun; \
	else \
	  echo "No display found: running the headless demo instead (the rail yard, 120 s of game time)."; \
	  exec ./$(BUILD)/railrun --demo; \
	fi

# `make install` puts the game under PREFIX (default /usr/local), staged under DESTDIR when given:
# bin/railrun, share/railrun/{content,assets}, the desktop entry, icon and AppStream metainfo.
PREFIX ?= /usr/local
install: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target railrun icon
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Every test again under AddressSanitizer and UBSan, in build-asan/.
sanitize: deps
	cmake -S . -B build-asan -DRAILRUN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS) --timeout 600

# The fuzz programs (tests/fuzz/*_fuzz.cpp) built with clang under ASan+UBSan in build-fuzz/,
# each run for FUZZ_SECONDS on FUZZ_JOBS processes. Crashes land in build-fuzz/fuzz-crashes/;
# once fixed, keep each as a stored input in tests/fuzz/<target>/ (`make test` replays them).
fuzz:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(FUZZ_PACKAGES)"
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Fuzz \
	  "-DCMAKE_CXX_FLAGS_FUZZ=-O1 -gline-tables-only -DNDEBUG" -DCMAKE_UNITY_BUILD=ON \
	  -DRAILRUN_WINDOW=OFF -DRAILRUN_TOOLS=OFF -DRAILRUN_FUZZ=ON \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -fsized-deallocation"
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	tools/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

# The engine and game unit tests, the script scenarios and the fuzz input replays under
# AddressSanitizer and UBSan (any report fails the test), in build-asan-headless/: a lean build
# (-O0, a unity build, no window backend, benchmarks or content tools) that CI runs too.
sanitize-headless: deps
	tools/sanitize_tests.sh build-asan-headless $(JOBS) $(CMAKE_FLAGS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# `make format` formats the C++ lines changed since FORMAT_BASE (default: where this branch left
# main), uncommitted ones included; `make format-check` fails when one of them is not formatted.
# FORMAT_DIRS limits both to some folders (default: the whole tree). Lines nobody changed are left
# as they are, so nobody has to format code they did not touch.
FORMAT_BASE ?= $(shell git merge-base HEAD main 2>/dev/null || echo HEAD)
FORMAT_DIRS ?= .
FORMAT_FILES := '.*\.(cpp|cc|h|hpp)'

format: deps
	git diff -U0 --no-color '$(FORMAT_BASE)' -- $(FORMAT_DIRS) | $(CLANG_FORMAT_DIFF) -p1 -i -iregex $(FORMAT_FILES) -binary $(CLANG_FORMAT)

format-check: deps
	@if ! git cat-file -e '$(FORMAT_BASE)^{commit}' 2>/dev/null; then \
	  echo "format-check: $(FORMAT_BASE) is not in this clone; nothing to compare with"; exit 0; fi; \
	out=$$(git diff -U0 --no-color '$(FORMAT_BASE)' -- $(FORMAT_DIRS) | $(CLANG_FORMAT_DIFF) -p1 -iregex $(FORMAT_FILES) -binary $(CLANG_FORMAT)); \
	if [ -n "$$out" ]; then printf '%s\n' "$$out"; \
	  echo "format-check: the changed lines above are not formatted; run 'make format'"; exit 1; fi; \
	echo "format-check: the lines changed since $(FORMAT_BASE) in $(FORMAT_DIRS) are formatted"

clean:
	rm -rf $(BUILD)
