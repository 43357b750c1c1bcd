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

  private:
    std::atomic<double> value;
};
