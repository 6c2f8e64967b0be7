#pragma once
// Per-file steps (a claim, a read, a delete) run on a few threads ahead of
// the one that takes their results, which takes them in job order: the
// messages, the order of the answers and what becomes of each file are the
// same as when the steps run one after another, while the round trips of
// the file server overlap. Each thread has its own handles (`Context`, for
// example a DosDirectory), so no handle is shared between threads.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tarvo::tools::capupdate {

template <class Result, class Context>
class OrderedWork {
public:
    using Work = std::function<Result(std::size_t job, Context& context)>;

    // Runs `work` for the jobs 0 .. jobs-1, at most `ahead` of the next one
    // taken, on one thread per context; with one context, in take() itself.
    OrderedWork(std::size_t jobs, std::size_t ahead, std::vector<Context> contexts, Work work)
        : jobs_(jobs),
          ahead_(ahead < 1 ? 1 : ahead),
          contexts_(std::move(contexts)),
          work_(std::move(work)),
          results_(jobs) {
        if (contexts_.size() < 2) return;
        for (std::size_t t = 0; t < contexts_.size() && t < jobs_; ++t)
            threads_.emplace_back([this, t] { run(contexts_[t]); });
    }
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;
    ~OrderedWork() { stop(); }

    // The result of `job`, once done; jobs are taken in order, each once.
    Result take(std::size_t job) {
        if (threads_.empty()) return work_(job, contexts_.front());
        std::unique_lock lock(mutex_);
        taken_ = job + 1;
        more_.notify_all();
        done_.wait(lock, [&] { return results_[job].has_value(); });
        Result result = std::move(*results_[job]);
        results_[job].reset();
        return result;
    }

    // Starts no more jobs and waits for the ones under way; returns the
    // results done but never taken.
    std::vector<std::pair<std::size_t, Result>> stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        more_.notify_all();
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
        std::vector<std::pair<std::size_t, Result>> left;
        for (std::size_t job = taken_; job < jobs_; ++job) {
            if (results_[job]) left.emplace_back(job, std::move(*results_[job]));
            results_[job].reset();
        }
        return left;
    }

private:
    void run(Context& context) {
        for (;;) {
            std::size_t job = 0;
            {
                std::unique_lock lock(mutex_);
                more_.wait(lock,
                           [&] { return stopping_ || next_ >= jobs_ || next_ < taken_ + ahead_; });
                if (stopping_ || next_ >= jobs_) return;
                job = next_++;
            }
            Result result = work_(job, context);
            {
                std::lock_guard lock(mutex_);
                results_[job] = std::move(result);
            }
            done_.notify_all();
        }
    }

    std::size_t jobs_;
    std::size_t ahead_;
    std::vector<Context> contexts_;
    Work work_;
    std::vector<std::optional<Result>> results_;
    std::mutex mutex_;
    std::condition_variable more_;
    std::condition_variable done_;
    std::size_t next_ = 0;   // the next job to start
    std::size_t taken_ = 0;  // the jobs before it were taken
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tarvo::tools::capupdate
