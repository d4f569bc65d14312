#pragma once

#include "foundation/ThreadTVQ.h"
#include "model/QRLSlide.h"
#include "platform/media/CompressionSettings.h"

#include <QString>

#include <cstdint>
#include <optional>

// Writes the transition from one slide into the next as a small square movie, off the
// user-interface thread: the worker renders both frames, the transition's pictures and
// encodes them into a new file of the temporary folder, created exclusively with its
// ".mov" name. It works on the copies it was given; read the results once it has
// stopped. A finished movie stays for the application that opens it; a movie that was
// cancelled or failed is removed (the code says why it could not be).
class ThreadTransitionPreview : public ThreadTVQ {
    Q_OBJECT

public:
    // The side of the square frames, whatever the project's movie size.
    static constexpr int kSidePixels = 192;

    struct Request {
        // The slide whose transition is shown; its frame comes first.
        QRLSlide from;
        // The next slide in the list; none after the last one (black stands in).
        std::optional<QRLSlide> to;
        double framesPerSecond = 30.0;
        media::CompressionSettings compression;
    };

    enum class Outcome { NotRun, Written, TrackNotCreated, Cancelled };

    explicit ThreadTransitionPreview(Request request, QObject* parent = nullptr);
    ~ThreadTransitionPreview() override;

    // Whether the code shows anything in a preview: not "None", and an effect this
    // program knows (a document written elsewhere may hold another number).
    [[nodiscard]] static bool showsAnEffect(std::int32_t transitionCode);

    // n: the whole part of the transition's length times the frame rate; the movie has
    // n + 1 pictures. Never below 0.
    [[nodiscard]] static std::int32_t frameCount(double transitionSeconds, double framesPerSecond);

    [[nodiscard]] Outcome outcome() const { return outcome_; }
    // The movie file (also when it could not be removed); empty when none was made.
    [[nodiscard]] const QString& moviePath() const { return moviePath_; }
    // 0, or the file-system code of a failed removal of an unfinished movie.
    [[nodiscard]] std::int32_t deleteErrorCode() const { return deleteErrorCode_; }

protected:
    bool Thread_Initialize() override { return true; }
    bool Thread_DoTasks() override;
    void Thread_Finish(bool result) override;

private:
    [[nodiscard]] Outcome writeMovie();

    Request request_;
    Outcome outcome_ = Outcome::NotRun;
    QString moviePath_;
    std::int32_t deleteErrorCode_ = 0;
};
