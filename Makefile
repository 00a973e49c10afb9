# Set-up and everyday commands. `make run` starts the suite on its demo
# directory; `make test` builds everything and runs every test.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE := build/release
ASAN := build/asan
DEMO := build/demo
# The fuzz targets: the distribution's clang with libFuzzer.
FUZZ := build/fuzz
FUZZ_CXX ?= clang++-14
FUZZ_SECONDS ?= 60

.PHONY: all release asan fuzz-targets suite test run bench fuzz clean

all: suite

$(RELEASE)/build.ninja:
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOR_TESTS=OFF -DQUOR_BENCH=ON

$(ASAN)/build.ninja:
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOR_SANITIZE=ON

release: $(RELEASE)/build.ninja
	cmake --build $(RELEASE) -j $(JOBS)

asan: $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS)

$(FUZZ)/build.ninja:
	cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUOR_FUZZ=ON -DQUOR_TESTS=OFF

fuzz-targets: $(FUZZ)/build.ninja
	cmake --build $(FUZZ) -j $(JOBS) --target fuzz_targets

# Every program under its DOS file name in build/suite/.
suite: release
	cmake --build $(RELEASE) --target suite

# Each fuzz target runs once over its seed corpus first; the summary of the
# other tests comes last.
test: suite asan fuzz-targets
	cd $(FUZZ) && ctest --output-on-failure -j $(JOBS) --timeout 300
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS) --timeout 300

# Without a terminal (CI, a pipe) the demo directory is prepared and the
# suite is not started: there is no one to show it to.
run: suite
	tools/make-demo $(DEMO) build/suite demo
	@if [ -t 0 ] && [ -t 1 ]; then \
	  cd $(DEMO) && TERM=$${TERM:-xterm-256color} ./QUOR; \
	else \
	  echo "No terminal here: the suite is ready in $(DEMO); start ./QUOR there in an 80 x 25 terminal."; \
	fi

bench: suite
	tools/bench

# Every fuzz target for FUZZ_SECONDS, JOBS at a time; what they find goes to
# $(FUZZ)/findings/.
fuzz: fuzz-targets
	tools/fuzz $(FUZZ) $(FUZZ_SECONDS) $(JOBS)

clean:
	rm -rf build
