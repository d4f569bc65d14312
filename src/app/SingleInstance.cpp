/*
 * Settles which start becomes the running program and carries the documents of later starts to it
 * over a local socket. claim alternates between delivering to a listener and taking the run lock
 * until one of them works or its patience ends; the start that gets the lock then listens. When
 * sending, encodeHandover frames the paths and deliver waits for an acknowledgement after each
 * message. When receiving, serve gathers the bytes, decodeHandover checks them and handedOver is
 * emitted, which needs a running event loop.
 */
#include "app/SingleInstance.h"

#include "foundation/ApplicationIdentity.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <memory>

namespace {

const QByteArray kMagic = QByteArrayLiteral("QRL1");
constexpr qsizetype kHeaderBytes = 8;
constexpr char kAcknowledged = '\x01';

// A later start that connects gets this long to say what it wants, and waits this long
// for each step of the running program's answer.
constexpr int kConversationMs = 5000;
constexpr int kConnectMs = 1000;
// Connections served at once; more are refused.
constexpr int kMaxConnections = 8;

// The header must already hold kHeaderBytes bytes, as the read is not bounded here; the callers
// test the length first.
qsizetype payloadSize(const QByteArray& header)
{
    return static_cast<qsizetype>(qFromBigEndian<quint32>(header.constData() + kMagic.size()));
}

// The path "/a/b" with its NUL is a payload of 5 bytes, so the message is "QRL1", the bytes 0, 0,
// 0, 5 and the payload: 13 bytes in all.
QByteArray message(const QByteArray& payload)
{
    QByteArray bytes = kMagic;
    bytes.resize(kHeaderBytes);
    qToBigEndian(static_cast<quint32>(payload.size()), bytes.data() + kMagic.size());
    return bytes + payload;
}

} // namespace

SingleInstance::SingleInstance(QString folder, QString temporaryFolder, QObject* parent)
    : QObject(parent)
    , folder_(std::move(folder))
    , temporaryFolder_(std::move(temporaryFolder))
{ }

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

bool SingleInstance::holdsLock() const
{
    return lock_ && lock_->isLocked();
}

QString SingleInstance::socketPath() const
{
    return QDir(folder_).filePath(ApplicationIdentity::bundleIdentifier() + ".socket");
}

QList<QByteArray> SingleInstance::encodeHandover(const QList<QFileInfo>& documents)
{
    QList<QByteArray> messages;
    QByteArray payload;
    for (const QFileInfo& document : documents) {
        const QString path = document.filePath();
        // The receiving process would resolve a relative path against its own working folder.
        if (!QDir::isAbsolutePath(path)) {
            continue;
        }
        const QByteArray bytes = QFile::encodeName(QDir::cleanPath(path));
        // A NUL inside a path would split it in two at the receiver, and one overlong path would
        // make decodeHandover refuse the whole message.
        if (bytes.size() > kMaxPathBytes || bytes.contains('\0')) {
            continue;
        }
        // The 1 is for the path's NUL. A path with its NUL takes at most 4096 bytes, far below the
        // limit, so the payload is never empty here and no stray activation is sent ahead of the
        // documents.
        if (payload.size() + bytes.size() + 1 > kMaxPayloadBytes) {
            messages.append(message(payload));
            payload.clear();
        }
        payload += bytes;
        payload += '\0';
    }
    // Appended even when the payload is empty: an empty list, or one whose paths were all skipped,
    // still sends one message, the activation.
    messages.append(message(payload));
    return messages;
}

std::optional<QList<QFileInfo>> SingleInstance::decodeHandover(const QByteArray& bytes)
{
    if (bytes.size() < kHeaderBytes || !bytes.startsWith(kMagic)) {
        return std::nullopt;
    }
    const qsizetype size = payloadSize(bytes);
    if (size > kMaxPayloadBytes || bytes.size() - kHeaderBytes != size) {
        return std::nullopt;
    }
    const QByteArray payload = bytes.mid(kHeaderBytes);
    // The closing NUL ensures that indexOf finds an end for each path below. Without it, end would
    // be -1 and start would fall back to 0.
    if (!payload.isEmpty() && !payload.endsWith('\0')) {
        return std::nullopt;
    }
    QList<QFileInfo> documents;
    qsizetype start = 0;
    while (start < payload.size()) {
        const qsizetype end = payload.indexOf('\0', start);
        const QByteArray path = payload.mid(start, end - start);
        if (path.isEmpty() || path.size() > kMaxPathBytes || !path.startsWith('/')) {
            return std::nullopt;
        }
        documents.append(QFileInfo(QFile::decodeName(path)));
        start = end + 1;
    }
    return documents;
}

SingleInstance::Claim SingleInstance::claim(
    const QList<QFileInfo>& documents, std::chrono::milliseconds patience)
{
    const QFileInfo folder(folder_);
    if (folder_.isEmpty() || !folder.isDir() || !folder.isWritable()) {
        // A folder that takes no lock: run on its own rather than not at all.
        qWarning("Quillreel: no runtime folder to meet other starts in; running on its own");
        return Claim::Primary;
    }
    const QList<QByteArray> messages = encodeHandover(documents);
    const QDeadlineTimer deadline(patience);
    while (true) {
        if (deliver(messages) == Delivery::Delivered) {
            return Claim::HandedOver;
        }
        lock_ = LeftoverTemporaryFiles::claimRunAndRemoveLeftovers(folder_, temporaryFolder_);
        if (lock_) {
            listen();
            return Claim::Primary;
        }
        // Looked at only after both attempts, so a patience of 0 still tries each once. A round
        // can also run past the deadline, since deliver has its own waits.
        if (deadline.hasExpired()) {
            return Claim::Unanswered;
        }
        // The running program is still starting, or answering another start.
        QThread::msleep(50);
    }
}

SingleInstance::Delivery SingleInstance::deliver(const QList<QByteArray>& messages) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(kConnectMs)) {
        return Delivery::NoProgram;
    }
    for (const QByteArray& bytes : messages) {
        socket.write(bytes);
        // No event loop runs during claim to send what write has buffered, so this loop drives the
        // bytes out, with a fresh time limit for each wait.
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(kConversationMs)) {
                return Delivery::Failed;
            }
        }
        if (!socket.waitForReadyRead(kConversationMs)
            || socket.read(1) != QByteArray(1, kAcknowledged)) {
            return Delivery::Failed;
        }
    }
    socket.disconnectFromServer();
    return Delivery::Delivered;
}

void SingleInstance::listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Only a program that crashed leaves a socket behind once the lock is ours.
    QLocalServer::removeServer(socketPath());
    if (!server_->listen(socketPath())) {
        // The lock stays held and claim still returns Primary; later starts then find no listener
        // and no free lock, and end as Unanswered.
        qWarning("Quillreel: later starts cannot reach this one: %s",
            qPrintable(server_->errorString()));
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // The server's sockets are its children, so the count includes this one and those not yet
        // deleted.
        if (server_->findChildren<QLocalSocket*>(Qt::FindDirectChildrenOnly).size()
            > kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void SingleInstance::serve(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Bounds what Qt buffers for a connection; a longer message arrives over several readyRead
    // signals and gathers in received.
    socket->setReadBufferSize(64 * 1024);
    auto* silence = new QTimer(socket);
    silence->setSingleShot(true);
    connect(silence, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    // Started again only after a whole valid message, not for each piece, so a message that
    // trickles in is cut off too.
    silence->start(kConversationMs);

    // Shared so that a partly received message lasts from one readyRead call to the next.
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, silence, received] {
        const auto refuse = [socket] {
            socket->abort();
            socket->deleteLater();
        };
        // Reads no further than a message's end: a long list comes as several messages,
        // each answered before the next.
        while (socket->bytesAvailable() > 0) {
            if (received->size() < kHeaderBytes) {
                received->append(socket->read(kHeaderBytes - received->size()));
                if (received->size() < kHeaderBytes) {
                    return;
                }
                if (!received->startsWith(kMagic) || payloadSize(*received) > kMaxPayloadBytes) {
                    refuse();
                    return;
                }
            }
            // The header is complete here, also when a call resumes in the middle of a payload.
            // For an activation the total is 8, so nothing more is read and the message is decoded
            // at once.
            const qsizetype total = kHeaderBytes + payloadSize(*received);
            received->append(socket->read(total - received->size()));
            if (received->size() < total) {
                return;
            }
            const std::optional<QList<QFileInfo>> documents = decodeHandover(*received);
            received->clear();
            if (!documents) {
                refuse();
                return;
            }
            socket->write(QByteArray(1, kAcknowledged));
            socket->flush();
            silence->start(kConversationMs);
            QMetaObject::invokeMethod(
                this, [this, list = *documents] { emit handedOver(list); }, Qt::QueuedConnection);
        }
    });
}
