/*
 * Exercises SingleInstance at two levels. The message tests call encodeHandover and decodeHandover
 * directly, with no socket: header and wrap build byte strings by hand and paths turns results
 * into comparable text. The socket tests let one object claim a temporary folder, then approach it
 * from other threads while the test thread waits in waitFor, and Received records what arrives.
 * Two last tests cover a claim that ends with no other instance answering.
 */
#include "app/SingleInstance.h"

#include "support/TempDir.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <future>

using namespace std::chrono_literals;

namespace {

// Builds the 8-byte prefix: four magic bytes, then the payload length as a big-endian 32-bit
// number. A payload of 14 bytes gives QRL1 followed by 00 00 00 0e. The length is a separate
// argument so that tests can state one that does not match what follows.
QByteArray header(quint32 payloadBytes)
{
    QByteArray bytes("QRL1");
    bytes.resize(8);
    qToBigEndian(payloadBytes, bytes.data() + 4);
    return bytes;
}

QByteArray wrap(const QByteArray& payload)
{
    return header(static_cast<quint32>(payload.size())) + payload;
}

// Uses filePath(), which returns the path as it was given without touching the disk, so the files
// named in these tests need not exist.
QStringList paths(const QList<QFileInfo>& documents)
{
    QStringList list;
    for (const QFileInfo& document : documents) {
        list.append(document.filePath());
    }
    return list;
}

// What the running program was handed, in order.
struct Received {
    explicit Received(SingleInstance& instance)
    {
        // The lambda captures this, so a Received must stay at its address for as long as the
        // instance can emit.
        QObject::connect(&instance, &SingleInstance::handedOver,
            [this](const QList<QFileInfo>& documents) { handovers.append(paths(documents)); });
    }
    // One entry per signal; an activation without documents appears as an empty list, so the size
    // still counts it.
    QList<QStringList> handovers;
};

// Sends raw bytes as a later start would, and tells whether they were acknowledged.
bool acknowledged(const QString& socketPath, const QByteArray& bytes)
{
    // The blocking socket calls run on a second thread, because the instance under test is served
    // by the calling thread's event loop and could not answer while that thread was blocked. Path
    // and bytes are captured by value.
    auto answer = std::async(std::launch::async, [socketPath, bytes] {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (!socket.waitForConnected(2000)) {
            return false;
        }
        socket.write(bytes);
        socket.waitForBytesWritten(2000);
        // A closed connection, a timeout and a wrong byte all count as not acknowledged.
        return socket.waitForReadyRead(2000) && socket.read(1) == QByteArray(1, '\x01');
    });
    // The three socket waits add up to at most about 6 s, well inside these 15 s. EXPECT is used
    // because ASSERT cannot appear in a function that returns a value.
    EXPECT_TRUE(waitFor([&] { return answer.wait_for(0s) == std::future_status::ready; }, 15000));
    return answer.get();
}

} // namespace

TEST(SingleInstanceMessages, PathsGoAcrossAsTheyAre)
{
    // The second name holds a non-ASCII letter and a line break, so neither may be altered or
    // taken for a separator.
    const QList<QFileInfo> documents { QFileInfo("/home/a/trip.qrl"),
        QFileInfo(QString::fromUtf8("/home/a/Reise nach Köln\n.qrl")), QFileInfo("/x") };
    const QList<QByteArray> messages = SingleInstance::encodeHandover(documents);
    ASSERT_EQ(messages.size(), 1);
    const auto decoded = SingleInstance::decodeHandover(messages[0]);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(paths(*decoded), paths(documents));

    // Nothing to open: an activation.
    const QList<QByteArray> activation = SingleInstance::encodeHandover({});
    ASSERT_EQ(activation.size(), 1);
    EXPECT_EQ(activation[0], header(0));
    EXPECT_EQ(SingleInstance::decodeHandover(activation[0]), QList<QFileInfo>());

    // Only absolute paths are sent.
    EXPECT_EQ(SingleInstance::encodeHandover({ QFileInfo("relative.qrl"), QFileInfo() }),
        QList<QByteArray>({ header(0) }));
}

TEST(SingleInstanceMessages, ALongListGoesInSeveralBoundedMessages)
{
    const QString longName = QString(200, QLatin1Char('n'));
    QList<QFileInfo> documents;
    // Each path takes 206 to 210 bytes with its closing NUL, about 2.5 MB in total, which is meant
    // to exceed a single payload. The index makes every path different, so a lost, repeated or
    // reordered one shows up in the final comparison.
    for (int i = 0; i < 12000; ++i) {
        documents.append(QFileInfo(QStringLiteral("/p/%1/").arg(i) + longName));
    }
    const QList<QByteArray> messages = SingleInstance::encodeHandover(documents);
    EXPECT_GT(messages.size(), 1);
    QStringList all;
    for (const QByteArray& bytes : messages) {
        EXPECT_LE(bytes.size(), 8 + SingleInstance::kMaxPayloadBytes);
        const auto decoded = SingleInstance::decodeHandover(bytes);
        ASSERT_TRUE(decoded.has_value());
        all += paths(*decoded);
    }
    EXPECT_EQ(all, paths(documents));
}

TEST(SingleInstanceMessages, AnythingButAWholeMessageOfAbsolutePathsIsRefused)
{
    // The explicit length is needed because the text contains NULs: two paths of 6 characters,
    // each with its terminator, make 14 bytes.
    const QByteArray good("/a.qrl\0/b.qrl\0", 14);
    ASSERT_TRUE(SingleInstance::decodeHandover(wrap(good)).has_value());
    // Each entry breaks one rule of the accepted message above. The wrong lengths state 15 and 13
    // for 14 bytes, and the overlong path is one byte past the limit because of its leading slash.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "short header", QByteArray("QRL1\0\0", 6) },
        { "other magic", "QRL2" + wrap(good).mid(4) },
        { "payload shorter than said", header(good.size() + 1) + good },
        { "payload longer than said", header(good.size() - 1) + good },
        { "over the bound",
            header(SingleInstance::kMaxPayloadBytes + 1)
                + QByteArray(SingleInstance::kMaxPayloadBytes + 1, '/') },
        { "relative path", wrap(QByteArray("a.qrl\0", 6)) },
        { "empty path", wrap(QByteArray("/a.qrl\0\0", 8)) },
        { "no closing NUL", wrap("/a.qrl") },
        { "path too long", wrap("/" + QByteArray(SingleInstance::kMaxPathBytes, 'a') + '\0') },
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(SingleInstance::decodeHandover(c.bytes).has_value()) << c.name;
    }
}

TEST(SingleInstance, ALaterStartHandsItsDocumentsToTheRunningOne)
{
    TempDir folder;
    TempDir temporary;
    const auto touch = [&](const QString& name) {
        QFile file(temporary.file(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    };
    // Must exist before the claim below, since it stands for a leftover that claiming removes.
    touch(QStringLiteral("quillreel-left1.mov"));

    SingleInstance running(folder.path(), temporary.path());
    Received received(running);
    ASSERT_EQ(running.claim({}), SingleInstance::Claim::Primary);
    EXPECT_TRUE(running.holdsLock());
    EXPECT_TRUE(QFileInfo::exists(running.socketPath()));
    // What a run that ended early left behind is gone; what this one makes is not
    // touched by later starts.
    EXPECT_FALSE(QFileInfo::exists(temporary.file(QStringLiteral("quillreel-left1.mov"))));
    touch(QStringLiteral("quillreel-inuse.mov"));

    // A later start blocks until the running one, served by this thread's event loop,
    // answers: it runs on a thread of its own.
    const auto claimElsewhere = [&](const QList<QFileInfo>& documents) {
        auto later = std::async(std::launch::async, [&folder, &temporary, documents] {
            SingleInstance instance(folder.path(), temporary.path());
            return instance.claim(documents, 5s);
        });
        EXPECT_TRUE(
            waitFor([&] { return later.wait_for(0s) == std::future_status::ready; }, 15000));
        return later.get();
    };
    EXPECT_EQ(claimElsewhere({ QFileInfo("/home/a/trip.qrl") }), SingleInstance::Claim::HandedOver);
    EXPECT_EQ(claimElsewhere({}), SingleInstance::Claim::HandedOver);

    // Waits for both handovers before comparing, so the check covers their order as well as their
    // content.
    ASSERT_TRUE(waitFor([&] { return received.handovers.size() == 2; }));
    EXPECT_EQ(received.handovers,
        QList<QStringList>({ QStringList({ "/home/a/trip.qrl" }), QStringList() }));
    EXPECT_TRUE(QFileInfo::exists(temporary.file(QStringLiteral("quillreel-inuse.mov"))));
}

TEST(SingleInstance, MalformedOrSilentConnectionsAreDroppedAndServingGoesOn)
{
    TempDir folder;
    SingleInstance running(folder.path(), folder.path());
    Received received(running);
    ASSERT_EQ(running.claim({}), SingleInstance::Claim::Primary);

    EXPECT_FALSE(acknowledged(running.socketPath(), wrap(QByteArray("relative\0", 9))));
    // States a length of 2147483647 and sends no payload; the header alone has to lead to a
    // refusal.
    EXPECT_FALSE(acknowledged(running.socketPath(), header(0x7fffffff)));
    EXPECT_FALSE(acknowledged(running.socketPath(), "QRL")); // then silence
    // Comes last on purpose: the acknowledgement shows that the three bad connections did not stop
    // the server, and the list below shows that none of them produced a handover.
    EXPECT_TRUE(acknowledged(running.socketPath(), wrap(QByteArray("/a.qrl\0", 7))));

    ASSERT_TRUE(waitFor([&] { return !received.handovers.isEmpty(); }));
    EXPECT_EQ(received.handovers, QList<QStringList>({ QStringList({ "/a.qrl" }) }));
}

TEST(SingleInstance, ARunningProgramThatNeverAnswersIsReported)
{
    TempDir folder;
    // The file name has to match the lock that SingleInstance takes in its folder; otherwise the
    // claim would succeed as Primary. Nothing listens for connections here, so the claim can only
    // run out of time.
    QLockFile held(QDir(folder.path()).filePath("net.tavrel.quillreel.lock"));
    ASSERT_TRUE(held.tryLock(0));
    // Another process holds the lock, so a claim from this one cannot take it.
    SingleInstance later(folder.path(), folder.path());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(later.claim({}, 300ms), SingleInstance::Claim::Unanswered);
    // A loose upper bound: the claim is given 300 ms, and 5 s leaves room for a slow machine while
    // still catching a wait that ignores the limit.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST(SingleInstance, WithoutARuntimeFolderTheProgramRunsOnItsOwn)
{
    SingleInstance alone(QString {}, QString {});
    EXPECT_EQ(alone.claim({ QFileInfo("/a.qrl") }), SingleInstance::Claim::Primary);
    // Primary alone does not imply a held lock; here the program goes on without one.
    EXPECT_FALSE(alone.holdsLock());
}
