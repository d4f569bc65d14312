#pragma once

#include "mainwindow/ImportedSlide.h"

#include <QFileInfo>
#include <QThreadPool>

#include <deque>
#include <future>

// Decodes picture files into slides on several cores at once while handing the results
// back in the order the files were given. At most `maxPending` files are pending (being
// decoded, or decoded and not yet taken), so a long walk keeps only a few slides in
// memory. Used by one thread; the decodes run on a pool of its own, which it waits for
// as it goes.
class OrderedDecodes {
public:
    // threads 0 takes one per core.
    explicit OrderedDecodes(int threads = 0);
    ~OrderedDecodes();
    OrderedDecodes(const OrderedDecodes&) = delete;
    OrderedDecodes& operator=(const OrderedDecodes&) = delete;

    // Room for one more file.
    [[nodiscard]] bool full() const { return pending_.size() >= maxPending_; }
    [[nodiscard]] bool empty() const { return pending_.empty(); }

    // Starts decoding a file (call only when not full).
    void add(const QFileInfo& file);
    // Queues a result already known, in its place in the order.
    void addResult(ImportedSlide result);

    // The first result when it is ready; none while it is still being decoded or when
    // nothing is pending.
    [[nodiscard]] std::optional<ImportedSlide> takeReady();
    // The first result, waiting for it (call only when not empty).
    [[nodiscard]] ImportedSlide takeNext();

private:
    QThreadPool pool_;
    std::size_t maxPending_ = 0;
    std::deque<std::future<ImportedSlide>> pending_;
};
