# Entry points. `make run` plays the game headless; `make test` runs every test.
SCENE   ?= StartPageScene
FRAMES  ?= 120
SECONDS ?=
SCRIPT  ?=
ARGS    ?=
JOBS    ?= $(shell nproc)

# The bundle demo reads the delivery set that bundletool builds into a
# streaming folder of its own (through its file: prefix).
DEMO_STREAMING = $(CURDIR)/build/release/streaming
BUNDLE_DEMO    = $(filter BundleDemo,$(SCENE))

# SCRIPT=Name plays content/scripts/Name.json; the walk ends the run, and
# SECONDS (when given) bounds it.
RUN_LIMIT = $(if $(SECONDS),--seconds $(SECONDS),$(if $(SCRIPT),,--frames $(FRAMES)))
RUN_ARGS = --content $(CURDIR)/content --scene $(SCENE) $(RUN_LIMIT) \
           $(if $(SCRIPT),--script $(CURDIR)/content/scripts/$(SCRIPT).json) \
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
	cmake --build --preset fuzz --target fuzz_targets -j $(JOBS)

clean:
	rm -rf build
