# The two commands of the README: `make demo` and `make test`. Both set up the
# machine first (scripts/setup.sh installs only what is missing).
.PHONY: setup build demo test clean

JOBS ?= $(shell nproc)

setup:
	@scripts/setup.sh

build: setup
	cmake --preset host >/dev/null
	cmake --build --preset host -j $(JOBS)
	cmake --preset win32 >/dev/null
	cmake --build --preset win32 -j $(JOBS)

demo: build
	@scripts/wine-prefix
	build/host/tailasm examples/hello.tasm -o build/hello.img
	build/host/tailbind build/win32/tailrun.exe build/hello.img -o build/hello.exe
	@scripts/wine-run build/hello.exe

test: build
	@scripts/wine-prefix
	ctest --preset host -j $(JOBS)
	ctest --preset win32 -j $(JOBS)

clean:
	rm -rf build
