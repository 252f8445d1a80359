// SPDX-FileCopyrightText: 2026 The Tikomar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDeadlineTimer>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

// Runs the players' folder's work on a thread of its own, one job after the other in the order
// they were asked: a share that makes a job wait (another machine's lock, a server that no
// longer answers) never holds the window. What a job found is handed back on the thread that
// owns the worker, from its event loop or from wait().
class FolderWorker : public QObject {
    Q_OBJECT

public:
    explicit FolderWorker(QObject* parent = nullptr);
    // Finishes the jobs asked, waiting a moment at most: a job held by a share that no longer
    // answers is left to end with the process.
    ~FolderWorker() override;

    // Runs `work` once the jobs asked before it are done, then `done` with its result on this
    // object's thread. `work` must not touch what the owning thread uses.
    template <typename Work, typename Done> void run(Work work, Done done)
    {
        using Result = std::invoke_result_t<Work&>;
        auto result = std::make_shared<std::optional<Result>>();
        post([work = std::move(work), result]() mutable { result->emplace(work()); },
             [done = std::move(done), result]() mutable { done(std::move(**result)); });
    }
    // A job with nothing to hand back.
    void run(std::function<void()> work) { post(std::move(work), {}); }

    // Some job asked is not done, or what it found is not handed back yet.
    bool isBusy() const;
    // How long the job in progress has been running; nothing while none runs.
    std::optional<std::chrono::milliseconds> runningFor() const;
    // Blocks until every job asked, and every job their results ask for, is done and handed
    // back, or until `deadline`: false when it passed first.
    bool wait(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

private:
    struct Shared;

    void post(std::function<void()> work, std::function<void()> done);
    // Hands back what finished jobs found, oldest first.
    void handBack();

    std::shared_ptr<Shared> shared;
    std::thread thread;
};
