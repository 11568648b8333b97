// The filter the engine is measured against: OpenCV's domain-transform
// edge-preserving smoothing (normalized convolution, three iterations), the
// image guiding itself. Built only where OpenCV's contributed modules are
// installed (GLISSADE_BENCH_PEER is then defined).
#pragma once

#include <string>

#include "Image.h"

// What the peer is and how it is set, for the table's header.
std::string peerDescription();

// Sets the threads OpenCV shares the following runs among.
void setPeerThreads(int threads);

// Smooths the 3-channel `image` into `output`, sized alike.
void runPeerFilter(const Image& image, Image& output);
