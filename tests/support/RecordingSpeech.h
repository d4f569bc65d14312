/*
 * Takes the place of the installed speech synthesizer for its lifetime, appending each utterance
 * to a list, and reinstalls the previous one when destroyed; nested instances must therefore end
 * in reverse order.
 */
#pragma once

#include "platform/system/SpeechSynthesis.h"

#include <QList>
#include <QString>

// Records what would have been spoken while it lives.
class RecordingSpeech final : public SpeechSynthesizer {
public:
    struct Utterance {
        QString text;
        bool interrupt = false;
    };

    RecordingSpeech()
        : previous_(SpeechSynthesizer::install(this))
    { }
    ~RecordingSpeech() override { SpeechSynthesizer::install(previous_); }
    RecordingSpeech(const RecordingSpeech&) = delete;
    RecordingSpeech& operator=(const RecordingSpeech&) = delete;

    QList<Utterance> spoken;

    void speak(const QString& text, bool interrupt) override { spoken.append({ text, interrupt }); }

    // Gives the texts in speaking order and leaves out the interrupt flags.
    [[nodiscard]] QStringList texts() const
    {
        QStringList all;
        for (const Utterance& u : spoken) {
            all.append(u.text);
        }
        return all;
    }

private:
    SpeechSynthesizer* previous_;
};
