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

# The Windows executable runs under Wine where the machine allows it; elsewhere
# the same program runs on the Linux host build.
demo: build
	build/host/tailasm examples/hello.tasm -o build/hello.img
	build/host/tailbind build/win32/tailrun.exe build/hello.img -o build/hello.exe
	build/host/tailbind build/host/tailrun build/hello.img -o build/hello
	@if scripts/wine-usable; then scripts/wine-prefix && scripts/wine-run build/hello.exe; \
	 else echo "(running the Linux host build instead)"; build/hello; fi

test: build
	@scripts/check-executables
	@if scripts/wine-usable; then scripts/wine-prefix && ctest --preset win32 -j $(JOBS); \
	 else echo "SKIPPED: the win32 tests need Wine, which runs too slowly on this machine"; fi
	FUZZ_BUILD_JOBS=$(JOBS) scripts/fuzz-smoke
	ctest --preset host -j $(JOBS)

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
