# Entry points. `make run` plays the game headless; `make test` runs every test.
SCENE   ?= StartPageScene
FRAMES  ?= 120
SECONDS ?=
ARGS    ?=
JOBS    ?= $(shell nproc)

RUN_ARGS = --content $(CURDIR)/content --scene $(SCENE) $(if $(SECONDS),--seconds $(SECONDS),--frames $(FRAMES)) $(ARGS)

.PHONY: setup run test bench fuzz clean

setup:
	@bash scripts/setup.sh

run: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target brawlden -j $(JOBS)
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
