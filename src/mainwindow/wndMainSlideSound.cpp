// The slide sound editor: a sound is attached once a test conversion with the project's
// audio export component has shown that the build can use it.
#include "mainwindow/wndMain.h"

#include "controls/UtilityButton.h"
#include "controls/UtilityButtonBar.h"
#include "foundation/FileDialogs.h"
#include "mainwindow/SlideListBox.h"
#include "moviebuild/SoundTestConversion.h"
#include "moviebuild/SoundTrackBuilder.h"
#include "moviebuild/wndErrors.h"

void wndMain::cvsSlideSoundAdd_Action(qint32 /*x*/, qint32 /*y*/)
{
    if (assigningValues || soundJob_) {
        return;
    }
    const std::shared_ptr<QRLSlide> slide = slideOfListRow(lstSlides()->ListIndex());
    if (!slide) {
        return;
    }
    const std::int32_t uid = slide->UniqueID;
    // The dialog runs an event loop of its own, in which the window may go.
    const QPointer<wndMain> self(this);
    const QFileInfo file = GlobalMethods::GetOpenFolderItemTVQ(
        QStringLiteral("Choose an Audio File"), QString(), QString());
    if (!self || file.filePath().isEmpty()) {
        return;
    }

    SoundTestConversion::Request request;
    request.file = file;
    request.soundType = project_.mySoundType;
    request.soundVend = project_.mySoundVend;
    request.settings = project_.mySoundBinSettings;
    request.exporters = SoundExporters;
    request.dialogParent = this;
    request.answerer = SoundSettingsPromptOnUi;
    auto* job = new SoundTestConversion(std::move(request), this);
    connect(job, &ThreadTVQ::stopped, this, &wndMain::slideSoundTestStopped);
    soundJob_ = job;
    soundSlideUID_ = uid;
    soundSettingsAtStart_ = project_.mySoundBinSettings;
    cvsSlideSoundAdd()->SetEnabled(false);
    if (!job->Run()) {
        soundJob_ = nullptr;
        delete job;
        cvsSlideSoundAdd()->SetEnabled(true);
    }
}

void wndMain::slideSoundTestStopped()
{
    SoundTestConversion* job = soundJob_.data();
    soundJob_ = nullptr;
    if (job == nullptr) {
        return;
    }
    job->deleteLater();
    cvsSlideSoundAdd()->SetEnabled(true);

    // Settings confirmed in the export dialog are the project's from now on, also when the
    // conversion then failed: the next sound and the build use them without asking. They
    // are a change to save. Settings changed meanwhile elsewhere are not overwritten.
    if (job->settings() != soundSettingsAtStart_
        && project_.mySoundBinSettings == soundSettingsAtStart_) {
        project_.mySoundBinSettings = job->settings();
        MarkProjectModified();
    }

    QStringList errors = job->errors();
    if (job->sound()) {
        const QFileInfo& tempFile = job->tempFile();
        if (const std::int32_t code = SoundTrackBuilder::deleteConvertedFile(tempFile); code != 0) {
            errors << QStringLiteral("Could not delete temporary audio file for ")
                    + QLatin1Char('"') + tempFile.fileName() + QLatin1Char('"')
                    + QStringLiteral(" (Error Code: ") + QString::number(code) + QLatin1Char(')');
        }
        // The slide chosen at the click, unless it was deleted meanwhile.
        if (const std::shared_ptr<QRLSlide> slide = project_.slideWithUID(soundSlideUID_)) {
            slide->SoundFile = job->file();
            const std::shared_ptr<QRLSlide> shown
                = lstSlides()->SelCount() == 1 ? slideOfListRow(lstSlides()->ListIndex()) : nullptr;
            if (shown == slide) {
                cvsSlideSoundBar()->SetCaption(job->file().fileName());
                cvsSlideSoundRemove()->SetEnabled(true);
            }
            HandleArrayChanged({ project_.rowOfUID(soundSlideUID_) }, true);
        }
    }
    if (!errors.isEmpty()) {
        Engine::ShowErrors(this, errors);
    }
}

void wndMain::cvsSlideSoundRemove_Action(qint32 /*x*/, qint32 /*y*/)
{
    if (assigningValues) {
        return;
    }
    writeCurrentSlide([this](QRLSlide& slide) {
        slide.SoundFile = QFileInfo();
        cvsSlideSoundBar()->SetCaption(QStringLiteral("None"));
        cvsSlideSoundRemove()->SetEnabled(false);
    });
}

void wndMain::stopSlideSoundTest()
{
    SoundTestConversion* job = soundJob_.data();
    soundJob_ = nullptr;
    if (job == nullptr) {
        return;
    }
    disconnect(job, nullptr, this, nullptr);
    job->cancelAndWait();
    (void)SoundTrackBuilder::deleteConvertedFile(job->tempFile());
    delete job;
}
