/*
 * Builds and prints the engine's speed table. For each picture, radius and thread count, benchCase
 * times the plain engine and each available row-engine kernel form, and for the large image also
 * the plug-in's final run. ResultCheck holds every result to the first one taken. bestOf and
 * bestInTurns keep the quickest of several timed runs; with the peer built in, the fastest form
 * and the peer alternate. The same pictures feed the --preview and --final single cases, which
 * runSingleCase picks from the command line.
 */
#include "EngineTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "DirectRun.h"
#include "PlugInRun.h"
#ifdef GLISSADE_REAL_PHOTO
#include "RealPhoto.h"
#endif
#include "SyntheticPhoto.h"
#include "engine/pipeline/WorkerPoolParts.h"
#include "engine/Smoothing.h"
#include "engine/kernels/RowKernels.h"
#include "engine/layout/KernelTable.h"
#include "engine/layout/SmoothingPlan.h"
#include "engine/pipeline/RowWorkers.h"
#include "plugin/host/RunFilter.h"
#ifdef GLISSADE_BENCH_PEER
#include "PeerFilter.h"
#endif

namespace {

// One column per kernel form; Line sizes its forms array by this count, and the header lists the
// forms in the same order.
constexpr int levelCount = static_cast<int>(std::size(allKernelLevels));

// The Windows build reads no image file: its table has the synthetic image alone.
#ifdef GLISSADE_REAL_PHOTO
constexpr bool realPhotoBuiltIn = true;
#else
// When false, printEngineTable skips every photo case before any file is read.
constexpr bool realPhotoBuiltIn = false;
#endif

// The best of a few runs: seven of a short case, three of a long one, whose
// first run also pays for starting threads and touching fresh pages.
template <typename Run>
Timing bestOf(const Run& run, const Image& image) {
    Timing best = timed(run);
    // Short means under a million pixels: the 600x600 preview (360000) takes 6 repeats and
    // 5000x3000 takes 2. A failed run stops the repeats and keeps its ok false.
    for (int repeat = image.width * image.height < 1000000 ? 6 : 2; repeat > 0 && best.ok; --repeat) {
        const Timing again = timed(run);
        if (again.seconds < best.seconds)
            best = again;
    }
    return best;
}

// Two runs timed in turns, the best of each over as many turns as bestOf
// takes: a machine whose speed drifts while the table is made moves both
// alike, so their ratio holds where times taken minutes apart would not.
template <typename RunA, typename RunB>
std::pair<Timing, Timing> bestInTurns(const RunA& runA, const RunB& runB, const Image& image) {
    Timing bestA = timed(runA);
    Timing bestB = timed(runB);
    // Each turn times A, then B, so both see the same stretch of machine speed; a failure in
    // either ends the turns.
    for (int repeat = image.width * image.height < 1000000 ? 6 : 2; repeat > 0 && bestA.ok && bestB.ok; --repeat) {
        const Timing againA = timed(runA);
        if (againA.seconds < bestA.seconds)
            bestA = againA;
        const Timing againB = timed(runB);
        if (againB.seconds < bestB.seconds)
            bestB = againB;
    }
    return {bestA, bestB};
}

bool isPreview(const Image& image) {
    // Both sides must be at most previewSide: 600x600 is a preview, 5000x3000 is not.
    return image.width <= previewSide && image.height <= previewSide;
}

// The column of the form the plug-in runs on this processor.
int fastestColumn() {
    // The position std::find gives in allKernelLevels, which is also the index into Line::forms.
    return static_cast<int>(std::find(std::begin(allKernelLevels), std::end(allKernelLevels), fastestKernelLevel()) -
                            std::begin(allKernelLevels));
}

// One line of the table; a time of 0 was not measured.
struct Line {
    int radius = 0;
    int threads = 1;
    // Seconds per run; 0 prints as "-", and so does any ratio that uses it.
    double plain = 0;
    double forms[levelCount] = {};
    double plugIn = 0;
    double peer = 0;
    // ran is false only when the plug-in's run did not report success; same turns false when any
    // result differed from the reference bytes.
    bool ran = true;
    bool same = true;
};

void printMilliseconds(double seconds) {
    // An unmeasured time prints "-" in the same 8-wide field, so the columns stay aligned.
    if (seconds > 0)
        std::printf(" %8.1f", seconds * 1e3);
    else
        std::printf(" %8s", "-");
}

void printRatio(double numerator, double denominator, int width, int decimals) {
    // With plain 120 ms over fast 8 ms, width 10 and 1 decimal, this prints 15.0 right-aligned in
    // ten places.
    if (numerator > 0 && denominator > 0)
        std::printf(" %*.*f", width, decimals, numerator / denominator);
    else
        std::printf(" %*s", width, "-");
}

void printHeader(bool quick) {
    const char* fastest = kernelLevelName(fastestKernelLevel());
    std::printf(
        "milliseconds a run, the image smoothed whole in bands as the dialog's preview smooths its\n"
        "region, then stored: %dx%d in %d-row steps (buffers and helper threads kept, best of 7\n"
        "runs), %dx%d in %d-row steps (best of 3 runs); %s and the peer run in turns\n",
        previewSide, previewSide, previewChunkRows, finalWidth, finalHeight, hostCallbackRows, fastest);
    std::printf(
        "  picture     synthetic: gradients, shapes and even noise; photo: samples/noisy-coffee.png,\n"
        "              a real photo with camera-like noise, mirrored tile by tile to the size\n");
    std::printf("  plain       the per-pixel engine%s\n",
                quick ? " (left out at the large size, where every form is held to the portable one)" : "");
    std::printf(" ");
    for (KernelLevel level : allKernelLevels)
        std::printf(" %s", kernelLevelName(level));
    std::printf(": the row engine in that kernel form (\"-\": not on this processor)\n");
    std::printf("  plug-in     the final run through the plug-in's entry points (%s), streamed in bands\n", fastest);
    std::printf("  peer        the peer filter, its settings above on every line, same image and threads\n");
    std::printf("  fast/peer   %s's time over the peer's (below 1: the engine is quicker)\n", fastest);
    std::printf("  plain/fast  the plain engine's time over %s's\n", fastest);
    std::printf("  run/fast    the plug-in's final run over %s's passes one after another\n", fastest);
    std::printf("  pixels      every form and the plug-in give the plain engine's bytes: same, or DIFFERENT\n");
    // The heading widths match printLine's fields (9, 9, 3, 3, then 8 per time), so each value
    // sits under its heading.
    std::printf("%-9s %-9s %3s %3s %8s", "image", "picture", "rad", "thr", "plain");
    for (KernelLevel level : allKernelLevels)
        std::printf(" %8s", kernelLevelName(level));
    std::printf(" %8s %8s %9s %10s %8s %s\n", "plug-in", "peer", "fast/peer", "plain/fast", "run/fast", "pixels");
    // Flushed so the header shows before the long timings start, also when stdout is piped.
    std::fflush(stdout);
}

void printLine(const TablePicture& picture, const Line& line) {
    const Image& image = picture.image;
    // 24 bytes fit two signed ints of up to 11 characters each, the x and the terminator.
    char size[24];
    std::snprintf(size, sizeof size, "%dx%d", image.width, image.height);
    std::printf("%-9s %-9s %3d %3d", size, picture.name, line.radius, line.threads);
    printMilliseconds(line.plain);
    for (double form : line.forms)
        printMilliseconds(form);
    printMilliseconds(line.plugIn);
    printMilliseconds(line.peer);
    // All three ratios use the fastest form's time; if that form was not timed, they print "-".
    const double fast = line.forms[fastestColumn()];
    printRatio(fast, line.peer, 9, 2);
    printRatio(line.plain, fast, 10, 1);
    printRatio(line.plugIn, fast, 8, 2);
    // FAILED is shown in place of any comparison result.
    std::printf(" %s\n", !line.ran ? "FAILED" : line.same ? "same" : "DIFFERENT");
    std::fflush(stdout);
}

// Holds each result to the first one given (the plain engine's, when it ran).
class ResultCheck {
public:
    void check(const Image& result, Line& line) {
        // The first result checked becomes the reference and is never replaced; later results can
        // only clear line.same.
        if (reference_.empty())
            reference_ = result.pixels;
        else if (result.pixels != reference_)
            line.same = false;
    }

private:
    std::vector<uint8_t> reference_;
};

// A run that writes nothing must not pass for the one before it.
void clear(Image& image) {
    std::fill(image.pixels.begin(), image.pixels.end(), 0);
}

// A wide form searches fastest with code made for the table's ring count:
// says so when a radius's plan has no such layout and the form would time its
// slower search instead.
void warnOfSlowSearch(int radius, KernelLevel level) {
    // The table is prepared at the preview size only to read its plan's fixed rings and its ring
    // count; nothing is smoothed.
    const auto table = std::make_unique<KernelTable>();
    table->prepare(kernelKeyOf(radius, 0), previewSide, previewSide);
    // Warns only when the form has a bestDirectionsFromSamples kernel and the plan's fixedRings is
    // 0.
    if (rowKernelsFor(level).bestDirectionsFromSamples != nullptr && planFor(*table).fixedRings == 0)
        std::printf("warning: radius %d: %s searches without code made for its %d rings (the slower search)\n", radius,
                    kernelLevelName(level), table->rings);
}

// Times every form on one image; false when a run failed or the results differ.
bool benchCase(const TablePicture& picture, int radius, int threads, bool withPlain) {
    const Image& image = picture.image;
    Line line;
    line.radius = radius;
    line.threads = threads;
    ResultCheck results;
    // One WorkBuffers serves every form of the case, so later forms reuse the earlier forms'
    // buffers, kernel and pool.
    WorkBuffers buffers;
    // Copied only to get the image's size; each run clears it first.
    Image output = image;
    if (withPlain) {
        DirectRun plain;
        plain.threads = threads;
        clear(output);
        // Only the seconds are kept, since this lambda returns true.
        line.plain = bestOf(
                         [&] {
                             runDirectly(image, radius, plain, buffers, output);
                             return true;
                         },
                         image)
                         .seconds;
        results.check(output, line);
    }
    for (int column = 0; column < levelCount; ++column) {
        // Forms this processor lacks keep 0 and print "-".
        if (!kernelLevelAvailable(allKernelLevels[column]))
            continue;
        DirectRun rows;
        rows.plain = false;
        rows.threads = threads;
        // The preview stores 16 rows at a time; the large image stores hostCallbackRows at a time.
        rows.chunkRows = isPreview(image) ? previewChunkRows : hostCallbackRows;
        rows.level = allKernelLevels[column];
        // Checked once per form and case, so a warning line comes just before the table line it
        // concerns.
        warnOfSlowSearch(radius, rows.level);
        clear(output);
        const auto run = [&] {
            runDirectly(image, radius, rows, buffers, output);
            return true;
        };
#ifdef GLISSADE_BENCH_PEER
        // the form the ratio is taken of runs in turns with the peer
        if (column == fastestColumn()) {
            setPeerThreads(threads);
            // The peer writes to its own image, so the image compared holds only the engine's
            // bytes.
            Image peerOutput = image;
            const auto peer = [&] {
                runPeerFilter(image, peerOutput);
                return true;
            };
            // The two runs are interleaved, form first and then peer in each turn.
            const std::pair<Timing, Timing> both = bestInTurns(run, peer, image);
            line.forms[column] = both.first.seconds;
            line.peer = both.second.seconds;
            // Only the engine's output is checked; the peer's result is never compared.
            results.check(output, line);
            continue;
        }
#endif
        line.forms[column] = bestOf(run, image).seconds;
        results.check(output, line);
    }
    // Only the large image gets the plug-in column; on the preview it stays 0, so run/fast prints
    // "-".
    if (!isPreview(image)) {
        const SmoothSettings settings = {radius, 0, threads};
        clear(output);
        const Timing final =
            bestOf([&] { return smoothWithPlugIn(image, nullptr, settings, nullptr, output) == resultSuccess; }, image);
        line.plugIn = final.seconds;
        line.ran = final.ok;
        results.check(output, line);
    }
    printLine(picture, line);
    // A case passes when the plug-in ran or was not tried, and every result matched.
    return line.ran && line.same;
}

}  // namespace

bool tablePicture(bool photo, int width, int height, TablePicture& picture) {
    if (!photo) {
        // The synthetic image is generated, so this branch cannot fail.
        picture = {"synthetic", syntheticPhoto(width, height)};
        return true;
    }
    // This message stands when the photo is not built in; realPhoto may replace it with its own
    // reason.
    std::string error = "not built into this benchmark";
    picture.name = "photo";
#ifdef GLISSADE_REAL_PHOTO
    if (realPhoto(width, height, picture.image, error))
        return true;
#endif
    std::fprintf(stderr, "the real photo: %s\n", error.c_str());
    return false;
}

void printBuildAndForms(const char* buildType) {
    // An empty build type means none was set.
    std::printf("build type: %s, cores: %u, kernel forms on this processor:",
                buildType[0] ? buildType : "(none: unoptimised, figures are not meaningful)",
                std::thread::hardware_concurrency());
    for (KernelLevel level : allKernelLevels)
        if (kernelLevelAvailable(level))
            std::printf(" %s", kernelLevelName(level));
    std::printf(" (the plug-in runs %s)\n", kernelLevelName(fastestKernelLevel()));
}

// What handing a pass to the workers costs: the mean time of a round in
// which every worker does nothing.
void printWakeUpCost(int threads) {
    WorkerPool pool(threads);
    RowWorkers* workers = pool.parts().rowWorkers();
    // When the pool has no row workers, nothing is printed.
    if (!workers)
        return;
    const int rounds = 2000;
    // Timed over 2000 empty rounds and divided to give a mean: 10 ms in total prints 5.0 us a
    // round.
    const Timing timing = timed([&] {
        for (int round = 0; round < rounds; ++round)
            workers->runOnAll([](int) {});
        return true;
    });
    std::printf("waking %d worker thread(s) and waiting for them: %.1f us a round\n", threads - 1,
                timing.seconds / rounds * 1e6);
}

bool printEngineTable(bool quick, int cores) {
    printHeader(quick);
    bool allGood = true;
    // The preview size runs first, then 5000x3000; within each size, the synthetic picture comes
    // before the photo.
    for (const auto& [width, height] : {std::pair{previewSide, previewSide}, std::pair{finalWidth, finalHeight}}) {
        for (const bool photo : {false, true}) {
            if (photo && !realPhotoBuiltIn)
                continue;
            TablePicture picture;
            if (!tablePicture(photo, width, height, picture)) {
                allGood = false;
                continue;
            }
            // Quick mode drops the plain runs only at the large size; the preview always keeps
            // them.
            const bool withPlain = !quick || isPreview(picture.image);
            for (int radius : {0, 40, 100}) {
                // benchCase is called before the && so that a failed case never skips the cases
                // after it.
                allGood = benchCase(picture, radius, 1, withPlain) && allGood;
                // On one core the all-cores line would repeat the one-thread line, so it is
                // skipped.
                if (cores > 1)
                    allGood = benchCase(picture, radius, cores, withPlain) && allGood;
            }
        }
    }
    return allGood;
}

namespace {

// The preview case alone, many times: a steady load to profile.
int previewOnly(int radius, int threads, int runs, const char* form, bool photo) {
    // Matches the form by its exact name; an empty name matches nothing and means the fastest
    // form.
    const KernelLevel* level = std::find_if(std::begin(allKernelLevels), std::end(allKernelLevels),
                                            [&](KernelLevel l) { return std::strcmp(kernelLevelName(l), form) == 0; });
    // An unknown name, or a form this processor lacks, returns exit code 1 before any image is
    // made.
    if (form[0] != '\0' && (level == std::end(allKernelLevels) || !kernelLevelAvailable(*level))) {
        std::fprintf(stderr, "no kernel form %s on this processor\n", form);
        return 1;
    }
    TablePicture picture;
    if (!tablePicture(photo, previewSide, previewSide, picture))
        return 1;
    const Image& image = picture.image;
    Image output = image;
    WorkBuffers buffers;
    // level is dereferenced only when a name was given, and by then the check above has passed.
    const DirectRun rows = {false, threads, previewChunkRows, form[0] != '\0' ? *level : fastestKernelLevel()};
    warnOfSlowSearch(radius, rows.level);
    // All the runs are timed at once and the total divided by runs: 300 ms over 100 runs prints
    // 3.00 ms.
    const Timing timing = timed([&] {
        for (int run = 0; run < runs; ++run)
            runDirectly(image, radius, rows, buffers, output);
        return true;
    });
    std::printf("%dx%d %s preview, radius %d, %d thread(s), %s: %.2f ms a run\n", previewSide, previewSide,
                picture.name, radius, threads, kernelLevelName(rows.level), timing.seconds / runs * 1e3);
    return 0;
}

// The large final run alone, through the plug-in's entry points.
int finalOnly(int radius, int threads, int runs, int width, int height, bool photo) {
    TablePicture picture;
    if (!tablePicture(photo, width, height, picture))
        return 1;
    const Image& image = picture.image;
    Image output = image;
    const SmoothSettings settings = {radius, 0, threads};
    // Each run is timed and printed on its own line; the first failure returns 1.
    for (int run = 0; run < runs; ++run) {
        const Timing timing =
            timed([&] { return smoothWithPlugIn(image, nullptr, settings, nullptr, output) == resultSuccess; });
        if (!timing.ok)
            return 1;
        std::printf("%dx%d %s final, radius %d, %d thread(s): %.1f ms\n", width, height, picture.name, radius, threads,
                    timing.seconds * 1e3);
    }
    return 0;
}

}  // namespace

bool runSingleCase(int argc, char** argv, int& exitCode) {
    // A trailing "photo" is removed by lowering argc, so the counts below are for the line without
    // it: "--final 40 4 3 photo" has argc 6, then 5.
    const bool photo = argc > 2 && std::strcmp(argv[argc - 1], "photo") == 0;
    if (photo)
        --argc;
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "--preview") == 0) {
        exitCode =
            previewOnly(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), argc == 6 ? argv[5] : "", photo);
        return true;
    }
    // An argc of 6 is not accepted, because a size needs both WIDTH and HEIGHT.
    if ((argc == 5 || argc == 7) && std::strcmp(argv[1], "--final") == 0) {
        exitCode =
            finalOnly(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                      argc == 7 ? std::atoi(argv[5]) : finalWidth, argc == 7 ? std::atoi(argv[6]) : finalHeight, photo);
        return true;
    }
    // Any other command line is left to main's own modes.
    return false;
}
