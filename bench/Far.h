#pragma once

// A server far away: with ZIDUVO_BENCH_RTT_MS set (and ZIDUVO_BENCH_STORE=postgresql), the
// shop's register is reached through the tests' forwarder (support/RoundTrips.h), which holds
// every message half that time each way and counts the round trips.

#include <benchmark/benchmark.h>

namespace testing_support {
class RoundTripCounter;
}

namespace bench {

// The forwarder the shop's register is reached through; null when it is reached directly.
extern testing_support::RoundTripCounter* farServer;

// The round trips through the forwarder so far; 0 without it.
int RoundTrips();

// Counts the round trips of the timed part of a benchmark's iterations: begin() and end()
// around each iteration's action. Its counter "round_trips" (per iteration) is set when the
// register is reached through the forwarder.
class TripCount {
public:
    explicit TripCount(benchmark::State& state) : m_state(state) {}
    ~TripCount();
    TripCount(const TripCount&) = delete;
    TripCount& operator=(const TripCount&) = delete;
    void begin() { m_started = RoundTrips(); }
    void end() {
        m_trips += RoundTrips() - m_started;
        ++m_actions;
    }

private:
    benchmark::State& m_state;
    int m_started = 0;
    int m_trips = 0;
    int m_actions = 0;
};

} // namespace bench
