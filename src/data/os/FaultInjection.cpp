#include "os/FaultInjection.h"

#include <atomic>

namespace karbules::os {

namespace {

struct TPlan {
    TCall Call;
    std::errc Error;
    int After;
    int Seen = 0;
    int Failed = 0;
};

// Read by every call that can be made to fail: one load when no test runs.
std::atomic<TPlan*> Plan{nullptr};

} // namespace

TInjectedFault::TInjectedFault(TCall call, std::errc error, int after) {
    delete Plan.exchange(new TPlan{call, error, after});
}

TInjectedFault::~TInjectedFault() {
    delete Plan.exchange(nullptr);
}

int TInjectedFault::Failed() const {
    const TPlan* plan = Plan.load(std::memory_order_relaxed);
    return plan ? plan->Failed : 0;
}

std::error_code PlannedFault(TCall call) {
    TPlan* plan = Plan.load(std::memory_order_relaxed);
    if (!plan || plan->Call != call || plan->Seen++ < plan->After) return {};
    ++plan->Failed;
    return std::make_error_code(plan->Error);
}

} // namespace karbules::os
