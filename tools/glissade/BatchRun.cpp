#include "BatchRun.h"

#include <filesystem>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "Console.h"
#include "ImageFile.h"
#include "ImageRows.h"
#include "ProgressBar.h"
#include "StreamedSmoothing.h"

namespace fs = std::filesystem;

namespace {

// Names are UTF-8 on every system; a path made from a plain string would take
// Windows' ANSI code page instead.
fs::path pathOf(const std::string& name) {
    return fs::u8path(name);
}

struct Job {
    std::string input;
    std::string output;
};

std::vector<Job> jobsOf(const Options& options) {
    std::vector<Job> jobs;
    for (const std::string& input : options.inputs) {
        const std::string output = options.outputFolder.empty()
                                       ? options.output
                                       : (pathOf(options.outputFolder) / pathOf(input).filename()).u8string();
        jobs.push_back({input, output});
    }
    return jobs;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ignored;
    return fs::equivalent(pathOf(a), pathOf(b), ignored);
}

// An output that already exists may be an input under another name.
bool overwritesAnInput(const std::string& output, const Options& options) {
    std::error_code ignored;
    if (!fs::exists(pathOf(output), ignored))
        return false;
    for (const std::string& input : options.inputs)
        if (sameFile(output, input))
            return true;
    return !options.mask.empty() && sameFile(output, options.mask);
}

std::unique_ptr<RowReader> openInputImage(const std::string& path, std::string& error) {
    std::unique_ptr<RowReader> image = openImage(path, error);
    if (image && image->description().channels != 3 && image->description().channels != 4) {
        error = path + ": the image is gray; an RGB or RGBA image is needed";
        return nullptr;
    }
    return image;
}

std::unique_ptr<RowReader> openMask(const std::string& path, std::string& error, ImageUse use) {
    std::unique_ptr<RowReader> mask = openImage(path, error, use);
    if (mask && mask->description().channels != 1) {
        error = path + ": a mask must be a gray image";
        return nullptr;
    }
    return mask;
}

bool maskFits(const Image& mask, const Image& image, std::string& error) {
    if (mask.width == image.width && mask.height == image.height)
        return true;
    error = "the mask is " + std::to_string(mask.width) + " x " + std::to_string(mask.height) + " pixels, the image " +
            std::to_string(image.width) + " x " + std::to_string(image.height);
    return false;
}

// The output holds what the input held at the input's depth, except where
// the user asks for 8 bits or the file type (JPEG) has no other.
Image outputDescriptionFor(const Image& input, const std::string& outputPath, const Options& options) {
    Image output = input;
    if (options.eightBitOutput || !holdsSixteenBits(outputPath))
        output.sampleBytes = 1;
    return output;
}

std::string messageFor(StreamOutcome outcome, const Job& job, const std::string& maskPath, const RowReader& image,
                       const RowReader* mask, const ImageOutput& output) {
    switch (outcome) {
    case StreamOutcome::imageUnreadable:
        return job.input + ": " + image.error();
    case StreamOutcome::maskUnreadable:
        return maskPath + ": " + (mask ? mask->error() : std::string());
    case StreamOutcome::outputUnwritable:
        return output.error();
    default:
        return job.input + ": not enough memory to smooth the image";
    }
}

// The image read, smoothed and written a band of rows at a time; the output
// is put in place only once it is whole.
bool smoothOne(const Job& job, const Options& options, std::string& error) {
    if (!writableName(job.output, error))
        return false;
    if (overwritesAnInput(job.output, options)) {
        error = job.output + ": it is one of the inputs; choose another output name or folder";
        return false;
    }
    const std::unique_ptr<RowReader> image = openInputImage(job.input, error);
    if (!image)
        return false;
    std::unique_ptr<RowReader> mask;
    if (!options.mask.empty()) {
        mask = openMask(options.mask, error, ImageUse::rows);
        if (!mask)
            return false;
        if (!maskFits(mask->description(), image->description(), error)) {
            error = options.mask + ": " + error;
            return false;
        }
    }
    ImageOutput output;
    if (!output.open(job.output, outputDescriptionFor(image->description(), job.output, options),
                     WriteSettings{options.jpegQuality})) {
        error = output.error();
        return false;
    }
    // the bar only helps someone watching a terminal
    const ProgressProc progress = errorsGoToTerminal() ? showProgress : nullptr;
    const SmoothSettings settings = {options.radius, options.detail, options.threads};
    const StreamOutcome outcome = smoothStreaming(*image, mask.get(), output, settings, progress);
    if (outcome != StreamOutcome::smoothed) {
        error = messageFor(outcome, job, options.mask, *image, mask.get(), output);
        return false;
    }
    showWriting();
    if (!output.commit()) {
        error = output.error();
        return false;
    }
    return true;
}

// Short of memory anywhere on the way, the file fails with a message, and
// the rest go on: nothing half-done is kept.
bool smoothOneWithin(const Job& job, const Options& options, std::string& error) {
    try {
        return smoothOne(job, options, error);
    } catch (const std::bad_alloc&) {
        error = job.input + ": not enough memory to smooth the image";
        return false;
    }
}

bool makeOutputFolder(const std::string& folder) {
    std::error_code problem;
    fs::create_directories(pathOf(folder), problem);
    if (problem || !fs::is_directory(pathOf(folder), problem)) {
        reportProblem("cannot make the output folder " + folder + ": " +
                      (problem ? problem.message() : std::string("a file of that name is in the way")));
        return false;
    }
    return true;
}

}  // namespace

bool smoothAll(const Options& options) {
    std::string error;
    // a mask that cannot serve fails every file: say so once, at once
    if (!options.mask.empty() && !openMask(options.mask, error, ImageUse::headerOnly)) {
        reportProblem(error);
        return false;
    }
    if (!options.outputFolder.empty() && !makeOutputFolder(options.outputFolder))
        return false;
    const std::vector<Job> jobs = jobsOf(options);
    std::set<std::string> outputsMade;
    int failures = 0;
    for (size_t i = 0; i < jobs.size(); ++i) {
        startProgress(static_cast<int>(i) + 1, static_cast<int>(jobs.size()), jobs[i].input);
        // two inputs of one name in different folders would meet in the output folder
        bool done = outputsMade.insert(fs::absolute(pathOf(jobs[i].output)).lexically_normal().u8string()).second;
        if (!done)
            error = jobs[i].output + ": another input of the same name was written there already";
        done = done && smoothOneWithin(jobs[i], options, error);
        if (done) {
            showProgress(1, 1);
        } else {
            reportProblem(error);
            ++failures;
        }
    }
    finishProgress();
    if (failures > 0 && jobs.size() > 1)
        reportProblem(std::to_string(failures) + " of " + std::to_string(jobs.size()) + " files failed");
    return failures == 0;
}
