// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace talvir {

namespace {

std::size_t coreCount()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

// Threads started once and kept: starting a dozen threads for every pass over a page costs more than a short
// pass itself. One piece of work at a time is handed out; the thread that hands it out takes parts too,
// and a second caller while the threads are busy runs its parts itself.
class Workers
{
  public:
    explicit Workers(std::size_t count)
    {
        for (std::size_t k = 0; k < count; ++k)
            m_threads.emplace_back([this] { serve(); });
    }

    ~Workers()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    std::size_t size() const { return m_threads.size(); }

    // False when another caller's work is being done: then nothing was run.
    bool run(std::size_t parts, const std::function<void(std::size_t)>& fn)
    {
        // A part that itself runs work in parts finds the threads taken, and runs that work itself.
        if (m_taken.exchange(true))
            return false;
        struct Release
        {
            std::atomic<bool>& taken;
            ~Release() { taken = false; }
        } release{m_taken};
        Job job{&fn, parts, std::vector<std::exception_ptr>(parts)};
        {
            std::lock_guard lock(m_mutex);
            m_job = &job;
            ++m_generation;
        }
        m_wake.notify_all();
        take(job);
        {
            // Every part handed out is done, and no thread still looks at the job.
            std::unique_lock lock(m_mutex);
            m_done.wait(lock, [&] { return job.finished == parts && m_busy == 0; });
            m_job = nullptr;
        }
        for (const std::exception_ptr& failure : job.failures)
            if (failure)
                std::rethrow_exception(failure);
        return true;
    }

  private:
    struct Job
    {
        const std::function<void(std::size_t)>* fn;
        std::size_t parts;
        std::vector<std::exception_ptr> failures;
        std::atomic<std::size_t> next{0};
        std::size_t finished = 0; // under m_mutex
    };

    // Takes parts of `job` until none is left.
    void take(Job& job)
    {
        std::size_t done = 0;
        for (std::size_t part = job.next++; part < job.parts; part = job.next++) {
            try {
                (*job.fn)(part);
            } catch (...) {
                job.failures[part] = std::current_exception();
            }
            ++done;
        }
        std::lock_guard lock(m_mutex);
        job.finished += done;
    }

    void serve()
    {
        std::uint64_t seen = 0;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stopping || (m_job != nullptr && m_generation != seen); });
            if (m_stopping)
                return;
            seen = m_generation;
            Job* job = m_job;
            ++m_busy;
            lock.unlock();
            take(*job);
            lock.lock();
            --m_busy;
            m_done.notify_all();
        }
    }

    std::vector<std::thread> m_threads;
    std::atomic<bool> m_taken{false}; // set while a caller's work is being done
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    Job* m_job = nullptr;
    std::uint64_t m_generation = 0;
    std::size_t m_busy = 0;
    bool m_stopping = false;
};

Workers& workers()
{
    static Workers pool(std::min<std::size_t>(coreCount(), 16) - 1);
    return pool;
}

} // namespace

std::size_t partsFor(std::size_t work, std::size_t leastPerPart, std::size_t most)
{
    const std::size_t worth = leastPerPart == 0 ? work : work / leastPerPart;
    return std::max<std::size_t>(1, std::min({coreCount(), most, worth}));
}

void runInParts(std::size_t parts, const std::function<void(std::size_t)>& fn)
{
    if (parts == 0)
        return;
    if (parts > 1 && workers().size() > 0 && workers().run(parts, fn))
        return;
    // One part, one core, or the threads busy with other work: the parts run here, one after the other.
    std::exception_ptr first;
    for (std::size_t part = 0; part < parts; ++part) {
        try {
            fn(part);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

} // namespace talvir
