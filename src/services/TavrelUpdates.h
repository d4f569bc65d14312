#pragma once

#include "services/HTTPSocketTVQ.h"
#include "services/UpdateReply.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The update check over HTTP: it asks the vendor's version page whether a newer version
// is posted, tells the user (or, for a silent check, only of a version not skipped),
// stores the outcome as the status line of the last check and shows progress and
// outcome in every open Software Update pane. One instance serves the whole run.
class TavrelUpdates : public HTTPSocketTVQ {
    Q_OBJECT

public:
    explicit TavrelUpdates(QObject* parent = nullptr);

    // The check under way was asked for by the user: every outcome but a socket error
    // is told in a message box, and a skipped version is shown all the same.
    bool showAllNotices = false;

    // The version the posted one is compared with: this build's, unless a test gives
    // another.
    VersionNumbers runningVersion = VersionNumbers::running();

    // Whether a check is under way: from the start of its request until its page or
    // its error, so that no second request can start on this one socket meanwhile.
    [[nodiscard]] bool IsChecking() const { return IsConnected(); }

    // Starts a check: every open Software Update pane shows it under way, and the
    // request for the version page goes out, through the system's HTTP proxy of this
    // moment when one is enabled and straight to the server otherwise. Returns at once;
    // the outcome arrives with the page or the error.
    void StartCheck(bool userInitiated);

    // Reads a reply body, tells the user what it says as the check asks and returns
    // the status line.
    [[nodiscard]] QString ParsePage(const QByteArray& content);

protected:
    void Connected() override;
    void ReceiveProgress(
        std::int32_t bytesReceived, std::int32_t totalBytes, const QByteArray& data) override;
    void Error(std::int32_t code) override;
    void PageReceived(const QString& url, std::int32_t httpStatus, const InternetHeaders& headers,
        const QByteArray& content) override;

private:
    // Opens a new update window for the posted version of the reply.
    void OpenUpdateWindow(const UpdateReply& reply);

    std::int32_t iTotalBytesReceived = 0;
    // A request was sent and has not ended with its page or an error yet.
    bool requestUnderWay_ = false;
};
