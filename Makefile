# Orbit: the two commands a player or developer needs are `make play` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
RELEASE_BUILD ?= build-release
SAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60

.PHONY: all deps build test play bench sanitize-test fuzz clean format

all: build

deps:
	@sh scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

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

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benches
	sh scripts/run-bench.sh $(BUILD)

sanitize-test: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DORBIT_SANITIZE=ON -DORBIT_BUILD_BENCH=OFF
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
