#include "platform/system/SpeechSynthesis.h"

#include <QCoreApplication>
#include <QPointer>

#ifdef QUILLREEL_HAVE_TEXTTOSPEECH
#include <QTextToSpeech>
#endif

#include <utility>

namespace {

class DesktopSpeech final : public SpeechSynthesizer {
public:
    void speak(const QString& text, bool interrupt) override
    {
#ifdef QUILLREEL_HAVE_TEXTTOSPEECH
        QTextToSpeech* engine = desktopEngine();
        if (engine == nullptr || engine->state() == QTextToSpeech::Error) {
            return;
        }
        if (interrupt) {
            engine->stop(QTextToSpeech::BoundaryHint::Immediate);
        }
        // Blank text only interrupts: the engines have nothing to say for it.
        if (!text.trimmed().isEmpty()) {
            engine->say(text);
        }
#else
        Q_UNUSED(text);
        Q_UNUSED(interrupt);
#endif
    }

private:
#ifdef QUILLREEL_HAVE_TEXTTOSPEECH
    // Made on first use and owned by the application object, so it goes before the
    // libraries it needs are unloaded.
    QTextToSpeech* desktopEngine()
    {
        if (engine_.isNull() && !engineTried_) {
            engineTried_ = true;
            if (QCoreApplication::instance() != nullptr
                && !QTextToSpeech::availableEngines().isEmpty()) {
                engine_ = new QTextToSpeech(QCoreApplication::instance());
            }
        }
        return engine_.data();
    }

    QPointer<QTextToSpeech> engine_;
    bool engineTried_ = false;
#endif
};

SpeechSynthesizer*& installedSynthesizer()
{
    static SpeechSynthesizer* synthesizer = nullptr;
    return synthesizer;
}

} // namespace

SpeechSynthesizer& SpeechSynthesizer::current()
{
    static DesktopSpeech desktop;
    SpeechSynthesizer* installed = installedSynthesizer();
    return installed != nullptr ? *installed : desktop;
}

SpeechSynthesizer* SpeechSynthesizer::install(SpeechSynthesizer* synthesizer)
{
    return std::exchange(installedSynthesizer(), synthesizer);
}

void speakText(const QString& text, bool interrupt)
{
    SpeechSynthesizer::current().speak(text, interrupt);
}
