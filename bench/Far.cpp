/*
 * Counts round trips through the forwarder and reports the mean per timed action as a benchmark
 * counter.
 */
#include "Far.h"

#include "support/RoundTrips.h"

namespace bench {

testing_support::RoundTripCounter* farServer = nullptr;

int RoundTrips() {
    return farServer ? farServer->count() : 0;
}

TripCount::~TripCount() {
    if (farServer && m_actions > 0) {
        m_state.counters["round_trips"] = double(m_trips) / m_actions;
    }
}

} // namespace bench
