#pragma once

#include "foundation/ThreadTVQ.h"

#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class ProgressReporter;
class QRLSlide;
class wndMain;
class wndProgress;

// The import job of a project window: walks the files and folders it was given
// breadth-first (AddFilesQueue), skips hidden items, applications, packages and the
// like, and makes one slide per picture file. The files are decoded on several cores
// off the user-interface thread (OrderedDecodes); the slides go to the window in walk
// order, a few at a time, where each gets its unique ID and its row. The progress
// sheet counts the items taken; Cancel is looked at after every item. Each file that
// gives no slide leaves one text in sErrors, which the sheet's finish step shows.
class ThreadAddFiles : public ThreadTVQ {
    Q_OBJECT

public:
    explicit ThreadAddFiles(QObject* parent = nullptr);
    ~ThreadAddFiles() override;

    // The project window the slides go to; set before Run.
    QPointer<wndMain> wParent;
    // The items to import, in the order given; set before Run.
    QList<QFileInfo> xFiles;
    // The error list, in walk order; read once the thread has stopped.
    QStringList sErrors;
    // The row of every slide the window took.
    std::vector<std::int32_t> iUpdateRows;

    // The progress sheet, once it is shown.
    [[nodiscard]] wndProgress* Sheet() const { return wProg.data(); }

protected:
    [[nodiscard]] bool Thread_Initialize() override;
    [[nodiscard]] bool Thread_DoTasks() override;
    void Thread_Finish(bool result) override;

private:
    class ScanProgress;

    [[nodiscard]] bool cancelRequested() const;
    // Hands the slides to the window and waits until it has taken them.
    void deliver(std::vector<std::shared_ptr<QRLSlide>>& slides);

    QPointer<wndProgress> wProg;
    std::shared_ptr<ProgressReporter> reporter_;
};
