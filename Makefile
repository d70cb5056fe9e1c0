# Orbit: the two commands a player or developer needs are `make play` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
RELEASE_BUILD ?= build-release
SAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60

.PHONY: all deps build test play bench sanitize-test fuzz clean format format-check check-includes package check-package

all: build

deps:
	@sh scripts/install-deps.sh

# Extra configure options, e.g. CMAKE_ARGS=-DORBIT_WERROR=ON (CI).
CMAKE_ARGS ?=

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

play: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DORBIT_BUILD_TESTS=OFF -DORBIT_BUILD_BENCH=OFF
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target orbit
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
		$(RELEASE_BUILD)/orbit; \
	else \
		echo "No display found: running the headless demo instead (orbit --headless --autopilot)."; \
		$(RELEASE_BUILD)/orbit --headless --autopilot; \
	fi

# The Debian package of the release build: $(RELEASE_BUILD)/orbit_<version>_<arch>.deb
package: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DORBIT_BUILD_TESTS=OFF -DORBIT_BUILD_BENCH=OFF \
		-DORBIT_PACKAGE=ON
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	cd $(RELEASE_BUILD) && cpack -G DEB
	@ls $(RELEASE_BUILD)/orbit_*.deb

# Builds the package, checks its files and plays one level with the installed program.
check-package: package
	sh scripts/check-package.sh $(RELEASE_BUILD)

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benches
	sh scripts/run-bench.sh $(BUILD)

sanitize-test: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DORBIT_SANITIZE=ON -DORBIT_BUILD_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The fuzz targets (protocol lines, remote configuration, store files) built
# with Clang's libFuzzer and the sanitizers, each run for FUZZ_SECONDS.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DORBIT_FUZZ=ON \
		-DORBIT_BUILD_TESTS=OFF -DORBIT_BUILD_BENCH=OFF -DORBIT_BUILD_RENDER=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	sh scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(RELEASE_BUILD) $(SAN_BUILD) $(FUZZ_BUILD)

format:
	find platform foundation config flow actors bots items stats ui content render app tests bench \
		-name '*.cpp' -o -name '*.h' | xargs clang-format -i

# Lists the files that do not match .clang-format (fails when there are any).
format-check:
	@sh scripts/format-check.sh

# Fails on an #include that crosses a top-level folder the wrong way.
check-includes:
	@python3 scripts/check-includes.py
