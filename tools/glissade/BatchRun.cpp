#include "BatchRun.h"

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "ImageFile.h"
#include "PlugInRun.h"
#include "ProgressBar.h"

namespace fs = std::filesystem;

namespace {

struct Job {
    std::string input;
    std::string output;
};

std::string messageForResult(int16_t result) {
    switch (result) {
    case resultBadMode:
        return "the image must have three or four channels";
    case resultMemoryFull:
        return "not enough memory to smooth the image";
    case resultUserCanceled:
        return "smoothing was cancelled";
    default:
        return "smoothing failed with code " + std::to_string(result);
    }
}

std::vector<Job> jobsOf(const Options& options) {
    std::vector<Job> jobs;
    for (const std::string& input : options.inputs) {
        const std::string output = options.outputFolder.empty()
                                       ? options.output
                                       : (fs::path(options.outputFolder) / fs::path(input).filename()).string();
        jobs.push_back({input, output});
    }
    return jobs;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ignored;
    return fs::equivalent(a, b, ignored);
}

// An output that already exists may be an input under another name.
bool overwritesAnInput(const std::string& output, const Options& options) {
    std::error_code ignored;
    if (!fs::exists(output, ignored))
        return false;
    for (const std::string& input : options.inputs)
        if (sameFile(output, input))
            return true;
    return !options.mask.empty() && sameFile(output, options.mask);
}

bool readInputImage(const std::string& path, Image& image, std::string& error) {
    if (!readImage(path, image, error))
        return false;
    if (image.channels != 3 && image.channels != 4) {
        error = path + ": the image is gray; an RGB or RGBA image is needed";
        return false;
    }
    return true;
}

bool readMask(const std::string& path, Image& mask, std::string& error) {
    if (!readImage(path, mask, error))
        return false;
    if (mask.channels != 1) {
        error = path + ": a mask must be a gray image";
        return false;
    }
    return true;
}

bool maskFits(const Image& mask, const Image& image, std::string& error) {
    if (mask.width == image.width && mask.height == image.height)
        return true;
    error = "the mask is " + std::to_string(mask.width) + " x " + std::to_string(mask.height) +
            " pixels, the image " + std::to_string(image.width) + " x " + std::to_string(image.height);
    return false;
}

bool smoothOne(const Job& job, const Options& options, const Image* mask, std::string& error) {
    if (!writableName(job.output, error))
        return false;
    if (overwritesAnInput(job.output, options)) {
        error = job.output + ": it is one of the inputs; choose another output name or folder";
        return false;
    }
    Image image;
    if (!readInputImage(job.input, image, error))
        return false;
    if (mask && !maskFits(*mask, image, error)) {
        error = options.mask + ": " + error;
        return false;
    }
    Image output = image;
    // the bar only helps someone watching a terminal
    const ProgressProc progress = isatty(STDERR_FILENO) ? showProgress : nullptr;
    const SmoothSettings settings = {options.radius, options.detail, options.threads};
    const int16_t result = smoothWithPlugIn(image, mask, settings, progress, output);
    if (result != resultSuccess) {
        error = job.input + ": " + messageForResult(result);
        return false;
    }
    showWriting();
    WriteSettings writeSettings;
    writeSettings.jpegQuality = options.jpegQuality;
    writeSettings.threads = options.threads;
    return writeImage(job.output, output, error, writeSettings);
}

bool makeOutputFolder(const std::string& folder) {
    std::error_code problem;
    fs::create_directories(folder, problem);
    if (problem || !fs::is_directory(folder, problem)) {
        reportProblem("cannot make the output folder " + folder + ": " +
                      (problem ? problem.message() : std::string("a file of that name is in the way")));
        return false;
    }
    return true;
}

}  // namespace

bool smoothAll(const Options& options) {
    std::string error;
    Image mask;
    if (!options.mask.empty() && !readMask(options.mask, mask, error)) {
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
        bool done = outputsMade.insert(fs::absolute(jobs[i].output).lexically_normal().string()).second;
        if (!done)
            error = jobs[i].output + ": another input of the same name was written there already";
        done = done && smoothOne(jobs[i], options, options.mask.empty() ? nullptr : &mask, error);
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
