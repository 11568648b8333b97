// The engine's face: all that its clients (the plug-in's final run and
// preview, the command-line tool, the GIMP plug-in and the benchmark) see of
// it. A client describes a run with values (the images, the region, the
// kernel's settings) and lends the workers; the engine makes its run of them
// in one place and keeps everything else to itself. Portable: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// ---- Values -------------------------------------------------------------

// Samples of an image as the engine reads or writes them.
template <typename Byte>
struct ImageRows {
    Byte* samples = nullptr;
    // Bytes from one row to the next.
    int32_t rowBytes = 0;
    // Bytes of a sample: 1, or 2 for 16 bits in the machine's byte order.
    int32_t sampleBytes = 1;
    // How the rows are held: 0, every row in its own place; n, rolling, row y
    // in slot y % n, for a caller that fetches and stores rows as they go.
    int32_t rowsHeld = 0;

    bool operator==(const ImageRows& other) const {
        return samples == other.samples && rowBytes == other.rowBytes && sampleBytes == other.sampleBytes &&
               rowsHeld == other.rowsHeld;
    }
    bool operator!=(const ImageRows& other) const { return !(*this == other); }
};
using ImageView = ImageRows<const uint8_t>;
using ImageTarget = ImageRows<uint8_t>;

// The images of a run.
struct SmoothingImages {
    // Samples a pixel of the source and the destination: 3, or 4 with a
    // transparency sample that passes through unchanged.
    int32_t planes = 3;
    ImageView source;
    // One selection sample a pixel, addressed like the source and rolling
    // with it; no samples: no selection.
    ImageView mask;
    ImageTarget destination;
};

// Side of the preview's square display, in pixels.
constexpr int32_t previewDisplaySize = 600;

// The part of the source a run smooths.
struct SmoothingRegion {
    // Where the region lies in the source.
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t width = 0;
    int32_t height = 0;
    // 100: the destination is laid out like the region. 200: it is the
    // preview's square display, every region pixel covering two by two
    // display pixels, shifted by the offsets.
    int32_t zoom = 100;
    int32_t displayOffsetX = 0;
    int32_t displayOffsetY = 0;

    bool operator==(const SmoothingRegion& other) const {
        return originX == other.originX && originY == other.originY && width == other.width && height == other.height &&
               zoom == other.zoom && displayOffsetX == other.displayOffsetX && displayOffsetY == other.displayOffsetY;
    }
    bool operator!=(const SmoothingRegion& other) const { return !(*this == other); }
};

// The user's settings: radius 0 to 100, and the detail value, which is kept
// for the settings it came with.
struct SmoothingSettings {
    int32_t radius = 0;
    int32_t detail = 0;

    bool operator==(const SmoothingSettings& other) const { return radius == other.radius && detail == other.detail; }
    bool operator!=(const SmoothingSettings& other) const { return !(*this == other); }
};

// The directional kernel of a run's settings, with its plan; a run makes it
// for its region's size, and makes it again only when the settings or the
// size change, so a kernel kept from run to run (the preview's) costs
// nothing while they stay.
class SmoothingKernel {
public:
    explicit SmoothingKernel(SmoothingSettings settings = {});
    ~SmoothingKernel();
    SmoothingKernel(const SmoothingKernel&) = delete;
    SmoothingKernel& operator=(const SmoothingKernel&) = delete;

    SmoothingSettings settings() const;
    // Takes new settings; the table and the plan follow on the next run.
    void change(SmoothingSettings settings);

    // How far a result pixel looks into the source around it, in rows or
    // columns: the four smoothing passes' reach together. A caller that
    // smooths part of an image from a larger part of its source gets the
    // whole image's result where the region holds this much around it.
    int32_t sourceReach();

    // The engine's own view of the kernel.
    struct Parts;
    Parts& parts() { return *parts_; }

private:
    std::unique_ptr<Parts> parts_;
};

// The forms of the row kernels, in order of speed: a processor that runs
// one level runs every lower one.
enum class KernelLevel { portable, sse2, avx2, avx512 };
// Every level, slowest first.
constexpr KernelLevel allKernelLevels[] = {KernelLevel::portable, KernelLevel::sse2, KernelLevel::avx2,
                                           KernelLevel::avx512};
// Whether this build and this processor can run the level.
bool kernelLevelAvailable(KernelLevel level);
// The fastest level this processor runs, looked up once.
KernelLevel fastestKernelLevel();
// A short name for reports: "portable", "SSE2", "AVX2", "AVX-512".
const char* kernelLevelName(KernelLevel level);

// What a caller lends the engine for as long as it keeps this object: the
// workers that share a run's passes, started on first need, and each one's
// scratch rows, kept from run to run. Both end with the object, on the
// thread that made it, so no worker is ever started or joined while a
// module loads or unloads, and none outlives its owner.
class WorkerPool {
public:
    // `workers` per pass, the caller's own thread among them; 0: as many as
    // the processor runs at once.
    explicit WorkerPool(int workers = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int workerCount() const;

    // The engine's own view of the pool.
    struct Parts;
    Parts& parts() { return *parts_; }

private:
    std::unique_ptr<Parts> parts_;
};

// The threads the processor runs at once, at least 1.
int processorThreads();

// ---- Runs ---------------------------------------------------------------

// Passes of a complete run: fetch, four smoothing passes, store.
constexpr int smoothingPassCount = 6;

// What a run tells its caller as it goes, on the caller's thread. Any answer
// false stops the run there; an empty function is not called.
struct BandSteps {
    // The fetch is about to read the source up to (not including) endRow: a
    // rolling source must hold those rows from now until they are stored.
    std::function<bool(int32_t endRow)> fetching;
    // Rows firstRow up to (not including) endRow are in the destination.
    std::function<bool(int32_t firstRow, int32_t endRow)> stored;
    // After every step of a pass: the rows finished over all the run's passes
    // so far, up to six (five without the store) times the height.
    std::function<bool(int64_t rowsDone)> progressed;
};

// What a run needs lent: working values, and the rows a rolling source (with
// its mask) and a rolling destination must hold at least. No working values
// when the rows would not fit the address space.
struct BandNeeds {
    size_t workingValues = 0;
    int32_t sourceRowsHeld = 0;
    int32_t destinationRowsHeld = 0;
};

// How the region goes through the passes: bands of bandRows rows (0: as the
// engine chooses for the region's width), in the kernel's form `level` (a
// level the processor lacks runs as its fastest).
struct BandChoice {
    int32_t bandRows = 0;
    KernelLevel level = fastestKernelLevel();
};

// Rows the caller hands a run when its images roll.
BandNeeds bandNeedsOf(const SmoothingRegion& region, SmoothingKernel& kernel, WorkerPool* workers,
                      BandChoice choice = {});

// One run over a region: the images, the region, the kernel and the workers
// made into the engine's run, here and nowhere else. The kernel and the
// workers must outlive the run. May throw std::bad_alloc.
class SmoothingPasses {
public:
    SmoothingPasses(const SmoothingImages& images, const SmoothingRegion& region, SmoothingKernel& kernel,
                    WorkerPool* workers, BandChoice choice = {});
    ~SmoothingPasses();
    SmoothingPasses(const SmoothingPasses&) = delete;
    SmoothingPasses& operator=(const SmoothingPasses&) = delete;

    const BandNeeds& needs() const { return needs_; }

    // The six passes over the whole region into the destination, band by
    // band; `rows` holds needs().workingValues. Whether the run went to the
    // end. The final run, the tool and the GIMP plug-in.
    bool streamBands(int16_t* rows, const BandSteps& steps) const;

    // The fetch and the four smoothing passes, without the store: the
    // smoothed working values go to `smoothed`, width x height pixels of
    // three values, every row in its place; the destination is not touched.
    // Whether the run went to the end; if not, `smoothed` holds part of the
    // result. The preview, whose dialog keeps them.
    bool smoothRegion(int16_t* rows, int16_t* smoothed, const BandSteps& steps) const;

    // The engine's own view of the run.
    struct Parts;
    const Parts& parts() const { return *parts_; }

private:
    std::unique_ptr<Parts> parts_;
    BandNeeds needs_;
};

// Region rows firstRow up to endRow of smoothed values (as smoothRegion gives
// them) into the destination, blended with the source by the selection,
// shared among the workers where that pays.
void storeRegionRows(const SmoothingImages& images, const SmoothingRegion& region, WorkerPool* workers,
                     const int16_t* smoothed, int32_t firstRow, int32_t endRow);
// Region rows firstRow up to endRow of the source into the destination
// unchanged: what the display shows with the preview switched off.
void copyRegionRows(const SmoothingImages& images, const SmoothingRegion& region, int32_t firstRow, int32_t endRow);

// A whole image smoothed band by band from rows its caller reads and writes
// one at a time, in order: the engine holds only the rows a band and the
// reach need, so memory follows the width, never the height.
struct RowStream {
    int32_t width = 0;
    int32_t height = 0;
    int32_t planes = 3;
    int32_t sourceSampleBytes = 1;
    // 0: no selection; else the bytes of a mask sample.
    int32_t maskSampleBytes = 0;
    int32_t destinationSampleBytes = 1;
    // Reads the next image row (and its mask row, with a mask) into the
    // engine's rows; false stops the run.
    std::function<bool(uint8_t* samples, uint8_t* mask)> readRow;
    // Takes the next finished row; false stops the run.
    std::function<bool(const uint8_t* samples)> writeRow;
    // As BandSteps::progressed; may be empty.
    std::function<bool(int64_t rowsDone)> progressed;
};

enum class StreamEnd { finished, stopped, outOfMemory };

// Smooths the stream's image with the kernel: finished when every row was
// written, stopped when a callback said so, out of memory when the rows,
// the workers or their windows could not be had. Throws nothing.
StreamEnd smoothRowStream(const RowStream& stream, SmoothingKernel& kernel, WorkerPool& workers,
                          BandChoice choice = {});
