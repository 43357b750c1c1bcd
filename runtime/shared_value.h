// A double that one thread writes and others read, without a lock and without
// a data race: relaxed atomic loads and stores, which on common targets are
// plain moves. It reads and writes like a double so script code stays plain.
#pragma once

#include <atomic>

class SharedDouble {
  public:
    SharedDouble(double initial = 0.0) : value(initial) {}
    SharedDouble(const SharedDouble& other) : value(other.Get()) {}
    SharedDouble& operator=(const SharedDouble& other) { return *this = other.Get(); }
    SharedDouble& operator=(double v) {
        value.store(v, std::memory_order_relaxed);
        return *this;
    }
    operator double() const { return Get(); }
    double Get() const { return value.load(std::memory_order_relaxed); }
    // Stores v unless the value lies within `tolerance` of it either way, the
    // test and the store as one step, so that of two writes that overlap the
    // one stored last is never lost to the other's test. Answers whether it
    // stored.
    bool StoreUnlessNear(double v, double tolerance) {
        double current = value.load(std::memory_order_relaxed);
        do {
            const double delta = v - current;
            if (delta > -tolerance && delta < tolerance) return false;
        } while (!value.compare_exchange_weak(current, v, std::memory_order_relaxed));
        return true;
    }

  private:
    std::atomic<double> value;
};
