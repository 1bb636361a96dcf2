# The two commands of the README: `make demo` and `make test`. Both set up the
# machine first (scripts/setup.sh installs only what is missing).
.PHONY: setup build demo test fuzz bench clean

JOBS ?= $(shell nproc)

setup:
	@scripts/setup.sh

build: setup
	cmake --preset host >/dev/null
	cmake --build --preset host -j $(JOBS)
	cmake --preset win32 >/dev/null
	cmake --build --preset win32 -j $(JOBS)
	cmake --preset win64 >/dev/null
	cmake --build --preset win64 -j $(JOBS)
	@scripts/check-executables

# The example runs with the Windows runtime under Wine: the 64-bit test build,
# which Wine runs at native speed on any x86-64 machine. build/hello.exe is the
# same program bound to the product, for Windows (or scripts/winvm here).
demo: build
	build/host/tailasm examples/hello.tasm -o build/hello.img
	build/host/tailbind build/win32/tailrun.exe build/hello.img -o build/hello.exe
	build/host/tailbind build/win64/tailrun.exe build/hello.img -o build/hello64.exe
	@scripts/wine-prefix
	scripts/wine-run build/hello64.exe; status=$$?; scripts/wine-prefix stop; exit $$status

# Every test of the three builds: the host build, the Windows test build under
# Wine (the prefix and its server live for the run), then the product in the
# emulated machine.
test: build
	FUZZ_BUILD_JOBS=$(JOBS) scripts/fuzz-smoke
	@echo "== host build (Linux i386) =="
	ctest --preset host -j $(JOBS)
	@echo "== Windows test build (x86-64) under Wine =="
	@scripts/wine-prefix
	@ctest --preset win64 -j $(JOBS); status=$$?; scripts/wine-prefix stop; exit $$status
	@echo "== the product (i686) under 32-bit Wine in the emulated machine =="
	JOBS=$(JOBS) scripts/product-suite

# Fuzzes the runtime for FUZZ_SECONDS (30 minutes by default) on one core.
FUZZ_SECONDS ?= 1800
fuzz: setup
	scripts/fuzz $(FUZZ_SECONDS)

# Times the kernels of bench/ on tailrun and its peers (bench/README.md);
# BENCH_RUNS and BENCH_KERNELS choose how many runs and which kernels.
bench:
	TAILRUN_BENCH=1 scripts/setup.sh
	BENCH_JOBS=$(JOBS) scripts/bench

clean:
	rm -rf build
