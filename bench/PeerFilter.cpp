#include "PeerFilter.h"

#include <cstdio>

#include <opencv2/core.hpp>
#include <opencv2/ximgproc/edge_filter.hpp>

namespace {

// Spatial and colour spread, in pixels and in 8-bit levels.
constexpr double sigmaSpatial = 10;
constexpr double sigmaColor = 60;
constexpr int iterations = 3;

}  // namespace

std::string peerDescription() {
    char text[200];
    std::snprintf(text, sizeof text,
                  "OpenCV %s ximgproc::dtFilter: normalized convolution, sigma spatial %g, sigma colour %g, "
                  "%d iterations, the image its own guide",
                  CV_VERSION, sigmaSpatial, sigmaColor, iterations);
    return text;
}

void setPeerThreads(int threads) {
    cv::setNumThreads(threads);
}

void runPeerFilter(const Image& image, Image& output) {
    // headers over the images' own bytes: no copy on either side
    const cv::Mat source(image.height, image.width, CV_8UC3, const_cast<uint8_t*>(image.pixels.data()),
                         static_cast<size_t>(image.rowBytes()));
    cv::Mat result(output.height, output.width, CV_8UC3, output.pixels.data(), static_cast<size_t>(output.rowBytes()));
    cv::ximgproc::dtFilter(source, source, result, sigmaSpatial, sigmaColor, cv::ximgproc::DTF_NC, iterations);
}
