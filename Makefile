# Thin wrapper: `make demo` and `make test` are the two commands of the README.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# `make fuzz`: seconds per target, and targets run at once.
FUZZ_SECONDS  ?= 60
FUZZ_PARALLEL ?= 4
JOBS       ?= $(shell nproc)
CMAKE_GEN  := $(shell command -v ninja >/dev/null 2>&1 && echo -G Ninja)

.PHONY: all deps deps-programs build build-programs test test-asan crashtest labday labtest labroundtrips \
	demo bench fuzz install clean

all: build

deps:
	@bash scripts/install-deps.sh

deps-programs:
	@bash scripts/install-deps.sh programs

# Everything: the programs, the tests, the fuzz corpus replays and the benchmarks.
build: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTARVO_TESTS=ON -DTARVO_BENCHMARKS=ON
	cmake --build $(BUILD) -j $(JOBS)

# Only the programs and their data files (the same build directory: a later
# `make test` builds the rest).
build-programs: deps-programs
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTARVO_TESTS=OFF -DTARVO_BENCHMARKS=OFF
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-asan

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTARVO_SANITIZE=ON \
	  -DTARVO_TESTS=ON -DTARVO_BENCHMARKS=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Every system call of recupdate and capupdate's batch passes killed in turn,
# and every write, fsync, rename, close and unlink failed in turn.
crashtest: build
	bash tests/crash/crash_sweep.sh $(BUILD)/bin
	bash tests/crash/fault_sweep.sh $(BUILD)/bin

# The laboratory day of 200 players with the batch tools looping, at full
# size (`make test` runs it with 40).
labday: build
	bash scripts/laboratory_day.sh $(BUILD)

# The laboratory day and the file-server probe with the kernel's SMB client,
# in a QEMU guest booted with the distribution's kernel (minutes).
labtest: build
	@bash scripts/install-deps.sh labtest
	bash tests/fileserver/qemu_lab.sh $(BUILD)

# The round trips of a session and of the tools on the guest's kernel SMB
# mounts beside its local disk (bench/fileserver_roundtrips.sh; minutes).
LAB_ROUNDS ?= 5
LAB_FILES  ?= 200
labroundtrips: build
	@bash scripts/install-deps.sh labtest
	bash tests/fileserver/qemu_lab.sh $(BUILD) roundtrips $(LAB_ROUNDS) $(LAB_FILES)

# Playing writes records, so the demo plays on a copy of demo/ made once.
demo: build-programs
	@test -d $(BUILD)/demo-lab || cp -r demo $(BUILD)/demo-lab
	cd $(BUILD)/demo-lab && $(abspath $(BUILD))/bin/player

# GNU install directories under PREFIX; DESTDIR stages the files elsewhere.
PREFIX ?= /usr/local
install: build-programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

bench: build
	bash bench/run.sh $(BUILD)

# libFuzzer targets for every reader of outside input (clang, ASan + UBSan).
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DTARVO_FUZZ=ON -DTARVO_BENCHMARKS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	bash scripts/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
