#include "EngineThreads.h"

namespace {

// Scopes nest (a preview run may start inside a dialog step); the innermost one is used.
EngineThreads* innermost = nullptr;

}  // namespace

EngineThreads::EngineThreads() : outer_(innermost) {
    innermost = this;
}

EngineThreads::~EngineThreads() {
    innermost = outer_;
    // the helpers are joined here, by the thread that runs the filter
    workers_.reset();
}

bool EngineThreads::active() {
    return innermost != nullptr;
}

RowWorkers* EngineThreads::workers() {
    if (!innermost || engineThreadCount() < 2)
        return nullptr;
    if (!innermost->workers_)
        innermost->workers_ = std::make_unique<RowWorkers>(engineThreadCount() - 1);
    return innermost->workers_.get();
}

std::vector<RowScratch>& EngineThreads::scratch(int threads, std::vector<RowScratch>& local) {
    std::vector<RowScratch>& kept = innermost ? innermost->scratch_ : local;
    if (static_cast<int>(kept.size()) < threads)
        kept.resize(threads);
    return kept;
}
