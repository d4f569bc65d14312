#pragma once

#include <QString>

// The desktop's speech output. Everything the program speaks goes through the installed
// synthesizer, so a test can record it. Where the desktop has no speech engine nothing
// is spoken and nothing is reported.
class SpeechSynthesizer {
public:
    virtual ~SpeechSynthesizer() = default;

    // Speaks the text; with interrupt, speech in progress is cut off first. Returns at
    // once: the speech goes on in the background.
    virtual void speak(const QString& text, bool interrupt) = 0;

    // The installed synthesizer, else the desktop's own.
    [[nodiscard]] static SpeechSynthesizer& current();
    // Installs a synthesizer (not owned; nullptr restores the desktop's own) and returns
    // the one installed before (nullptr for the desktop's own).
    static SpeechSynthesizer* install(SpeechSynthesizer* synthesizer);
};

// Speaks the text through the current synthesizer.
void speakText(const QString& text, bool interrupt);
