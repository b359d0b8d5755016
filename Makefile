# The two commands of the README: `make run` and `make test`. Each installs what is missing first.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: run test setup build bench deb clean

run: build
	./$(BUILD)/vntlw $(ARGS)

test: build
	scripts/test.sh $(BUILD)

setup:
	scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

bench: build
	scripts/bench.sh $(BUILD)

# The Debian package, made in $(BUILD) from the install rules.
deb: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
