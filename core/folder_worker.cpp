// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/folder_worker.h"

#include <QMetaObject>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

// What the worker waits for its last jobs when it goes: the presence mark given back.
constexpr std::chrono::seconds lastJobsAtMost{2};

} // namespace

struct FolderWorker::Shared {
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
    };

    std::mutex mutex;
    std::condition_variable jobAsked;
    std::condition_variable jobDone;
    std::deque<Job> waiting;
    std::deque<std::function<void()>> found; // done, not handed back yet
    int unfinished = 0;                      // asked and not done
    std::optional<std::chrono::steady_clock::time_point> runningSince;
    FolderWorker* owner = nullptr; // null once the worker has gone
    bool stopping = false;

    void runJobs()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            jobAsked.wait(lock, [this] { return stopping || !waiting.empty(); });
            if (waiting.empty())
                return;
            Job job = std::move(waiting.front());
            waiting.pop_front();
            runningSince = std::chrono::steady_clock::now();
            lock.unlock();
            job.work();
            lock.lock();
            runningSince.reset();
            --unfinished;
            if (job.done) {
                found.push_back(std::move(job.done));
                if (owner)
                    QMetaObject::invokeMethod(owner, &FolderWorker::handBack, Qt::QueuedConnection);
            }
            jobDone.notify_all();
        }
    }
};

FolderWorker::FolderWorker(QObject* parent) : QObject(parent), shared(std::make_shared<Shared>())
{
    shared->owner = this;
    thread = std::thread([shared = shared] { shared->runJobs(); });
}

FolderWorker::~FolderWorker()
{
    std::unique_lock lock(shared->mutex);
    shared->owner = nullptr;
    shared->stopping = true;
    shared->jobAsked.notify_all();
    const bool finished =
        shared->jobDone.wait_for(lock, lastJobsAtMost, [this] { return shared->unfinished == 0; });
    lock.unlock();
    if (finished)
        thread.join();
    else
        thread.detach();
}

void FolderWorker::post(std::function<void()> work, std::function<void()> done)
{
    const std::lock_guard lock(shared->mutex);
    shared->waiting.push_back({std::move(work), std::move(done)});
    ++shared->unfinished;
    shared->jobAsked.notify_one();
}

bool FolderWorker::isBusy() const
{
    const std::lock_guard lock(shared->mutex);
    return shared->unfinished > 0 || !shared->found.empty();
}

std::optional<std::chrono::milliseconds> FolderWorker::runningFor() const
{
    const std::lock_guard lock(shared->mutex);
    if (!shared->runningSince)
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 *shared->runningSince);
}

bool FolderWorker::wait(QDeadlineTimer deadline)
{
    // What is handed back may ask for more work: wait again until none is left.
    while (isBusy()) {
        {
            std::unique_lock lock(shared->mutex);
            const auto allDone = [this] { return shared->unfinished == 0; };
            if (deadline.isForever())
                shared->jobDone.wait(lock, allDone);
            else if (!shared->jobDone.wait_for(lock, deadline.remainingTimeAsDuration(), allDone))
                return false;
        }
        handBack();
    }
    return true;
}

void FolderWorker::handBack()
{
    // One at a time: what is handed back may open a box whose event loop hands back the next.
    for (;;) {
        std::function<void()> done;
        {
            const std::lock_guard lock(shared->mutex);
            if (shared->found.empty())
                return;
            done = std::move(shared->found.front());
            shared->found.pop_front();
        }
        done();
    }
}
