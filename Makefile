# make run  - install what is missing, build, and start the program
# make test - install what is missing, build, and run every test
# make bench - build and run the benchmark of every print (bench/bench_prints.cpp),
#              then the PDF export of the largest documents (bench/bench_pdf.cpp, on
#              the largest size); SIZES=10000 (ONLY=register, REPEAT=5) for a quicker
#              or narrower run
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup build run test bench clean

setup:
	sh scripts/setup

build: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/kolvane

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	BENCH_SIZES=$(SIZES) BENCH_ONLY=$(ONLY) BENCH_REPEAT=$(REPEAT) cmake --build $(BUILD) --target bench

# Removes what the build made but never the database in the program's
# folder (kolvane.db, its journal and its lock file): it holds the user's work.
clean:
	[ ! -d $(BUILD) ] || find $(BUILD) -mindepth 1 -maxdepth 1 ! -name 'kolvane.db' ! -name 'kolvane.db-*' \
	    ! -name 'kolvane.db.lock' -exec rm -rf {} +
