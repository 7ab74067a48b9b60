# make run    build, then list the plug-ins in the stand-in host and print the system report
# make test   build, then run every test under Wine
# make build  build only;  make bench  build and run the benchmarks
BUILD ?= build
JOBS ?= $(shell nproc)
RUN_WINE = tools/run-wine

.PHONY: run test build bench setup configure

setup:
	@tools/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(RUN_WINE) --session sh -c '$(RUN_WINE) $(BUILD)/bin/ostrelhost.exe && \
	  if [ -f $(BUILD)/bin/sysreport.exe ]; then $(RUN_WINE) $(BUILD)/bin/sysreport.exe; fi'

test: build
	@$(RUN_WINE) --session ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

bench: build
	@$(RUN_WINE) --session sh -c 'found=0; for b in $(BUILD)/bin/bench_*.exe; do [ -f "$$b" ] || continue; \
	  found=1; $(RUN_WINE) "$$b" || exit 1; done; [ $$found = 1 ] || echo "no benchmarks built"'
