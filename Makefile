# Entry points. `make run` plays the game headless; `make test` runs every test.
SCENE   ?= StartPageScene
FRAMES  ?= 120
SECONDS ?=
ARGS    ?=
JOBS    ?= $(shell nproc)

# The bundle demo reads the delivery set that bundletool builds into a
# streaming folder of its own (through its file: prefix).
DEMO_STREAMING = $(CURDIR)/build/release/streaming
BUNDLE_DEMO    = $(filter BundleDemo,$(SCENE))

RUN_ARGS = --content $(CURDIR)/content --scene $(SCENE) $(if $(SECONDS),--seconds $(SECONDS),--frames $(FRAMES)) \
           $(if $(BUNDLE_DEMO),--streaming-root $(DEMO_STREAMING)) $(ARGS)

.PHONY: setup run test bench fuzz clean

setup:
	@bash scripts/setup.sh

run: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target brawlden $(if $(BUNDLE_DEMO),bundletool) -j $(JOBS)
	@$(if $(BUNDLE_DEMO),./build/release/apps/bundletool/bundletool build --content $(CURDIR)/content --out $(DEMO_STREAMING) >/dev/null)
	@./build/release/apps/brawlden/brawlden $(RUN_ARGS)

test: setup
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

bench: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

clean:
	rm -rf build
