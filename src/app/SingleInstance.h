#pragma once

#include "foundation/LeftoverTemporaryFiles.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

// One running program per user. The first start holds the user's run lock and listens
// on a local socket, both in the user's runtime folder (reachable by that user only); a
// later start hands its documents over that socket to the running program and ends.
// Otherwise a project opened twice would live in two processes that save over each
// other. The run lock is held for the whole run; taking it also removes the temporary
// files that runs which ended early left behind.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        Primary, // this start is the running program (see holdsLock())
        HandedOver, // the running program took the documents: end this start
        Unanswered, // a running program holds the lock but does not answer
    };

    // The longest message, and the longest path in it (bytes).
    static constexpr qsizetype kMaxPayloadBytes = 1024 * 1024;
    static constexpr qsizetype kMaxPathBytes = 4095;

    // `folder`: where the lock and the socket live; empty when there is no such folder.
    // `temporaryFolder`: where the program's temporary files live.
    SingleInstance(QString folder, QString temporaryFolder, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The user's runtime folder; empty when the desktop gives none.
    [[nodiscard]] static QString defaultFolder();

    // Hands the documents (an empty list: an activation) to the running program, or
    // becomes the running program when there is none: a socket left by one that
    // crashed is replaced. Waits at most `patience` for a running program that is
    // still starting. Blocks; run it before the event loop.
    [[nodiscard]] Claim claim(const QList<QFileInfo>& documents,
        std::chrono::milliseconds patience = std::chrono::seconds(10));

    // This start holds the user's run lock (a primary start in a folder that takes no
    // lock does not).
    [[nodiscard]] bool holdsLock() const;
    // The socket that later starts reach this one by.
    [[nodiscard]] QString socketPath() const;

    // Messages: "QRL1", the payload's size (32 bits, big-endian), then each path's
    // bytes followed by a NUL. Each message holds at most kMaxPayloadBytes, so a long
    // list becomes several; paths that are not absolute are left out.
    [[nodiscard]] static QList<QByteArray> encodeHandover(const QList<QFileInfo>& documents);
    // The documents of one whole message; nothing when it is not one.
    [[nodiscard]] static std::optional<QList<QFileInfo>> decodeHandover(const QByteArray& message);

signals:
    // A later start handed over documents; none is an activation. Raised from the
    // event loop, never inside a socket's handler.
    void handedOver(const QList<QFileInfo>& documents);

private:
    enum class Delivery { NoProgram, Delivered, Failed };

    [[nodiscard]] Delivery deliver(const QList<QByteArray>& messages) const;
    void listen();
    void acceptConnections();
    void serve(QLocalSocket* socket);

    QString folder_;
    QString temporaryFolder_;
    LeftoverTemporaryFiles::RunLock lock_;
    QLocalServer* server_ = nullptr;
};
