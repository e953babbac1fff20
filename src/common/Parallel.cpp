#include "common/Parallel.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace talvir {

std::size_t partsFor(std::size_t work, std::size_t leastPerPart, std::size_t most)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t worth = leastPerPart == 0 ? work : work / leastPerPart;
    return std::max<std::size_t>(1, std::min({cores, most, worth}));
}

void runInParts(std::size_t parts, const std::function<void(std::size_t)>& fn)
{
    if (parts <= 1) {
        if (parts == 1)
            fn(0);
        return;
    }
    std::vector<std::exception_ptr> failures(parts);
    auto run = [&](std::size_t part) {
        try {
            fn(part);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(parts - 1);
    try {
        for (std::size_t part = 1; part < parts; ++part)
            threads.emplace_back(run, part);
    } catch (...) {
        // No thread to be had: what did not start runs here.
        for (std::size_t part = threads.size() + 1; part < parts; ++part)
            run(part);
    }
    run(0);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace talvir
