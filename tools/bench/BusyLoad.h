// N threads that spin until destroyed, to show a timer's tail under CPU contention.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace bench {

class BusyLoad {
public:
    explicit BusyLoad(unsigned threads);
    ~BusyLoad();

    BusyLoad(const BusyLoad&) = delete;
    BusyLoad& operator=(const BusyLoad&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

}  // namespace bench
