#pragma once

#include "mainwindow/SlideListBox.h"
#include "mainwindow/wndMain.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

// A new project window set up as the application sets it up, and slides added to it
// the way the import adds them: a fresh ID, the slide into the project, then its row.
class SlideWindow : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<wndMain>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->ToolbarInitialize();
        window->setupControls();
    }

    // A slide of a w x h picture whose file has that many bytes, with a 64-pixel
    // thumbnail and a 192-pixel preview of the picture's shape.
    std::shared_ptr<QRLSlide> makeSlide(
        const QString& fileName, int w = 640, int h = 480, qint64 fileBytes = 2048)
    {
        const QString path = dir.file(fileName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(fileBytes, 'x'));
        file.close();

        auto slide = std::make_shared<QRLSlide>();
        slide->mFile = QFileInfo(path);
        slide->sName = fileName;
        slide->Width = w;
        slide->Height = h;
        slide->pPreview = filled(QSize(w, h).scaled(64, 64, Qt::KeepAspectRatio), kThumbnail);
        slide->pPreviewLarge = filled(QSize(w, h).scaled(192, 192, Qt::KeepAspectRatio), kPreview);
        return slide;
    }

    std::int32_t addSlide(const std::shared_ptr<QRLSlide>& slide)
    {
        slide->UniqueID = window->generatenewSlideUID();
        window->project().addSlide(slide);
        return window->addUpdateFrameRow(slide->UniqueID);
    }

    std::shared_ptr<QRLSlide> addSlide(const QString& fileName)
    {
        auto slide = makeSlide(fileName);
        addSlide(slide);
        return slide;
    }

    [[nodiscard]] SlideListBox* list() const { return window->lstSlides(); }

    // The tags of the list's rows and the IDs of the project's rows, which must agree.
    [[nodiscard]] std::vector<std::int32_t> listTags() const
    {
        std::vector<std::int32_t> tags;
        for (qint32 row = 0; row < list()->ListCount(); ++row) {
            tags.push_back(list()->RowTag(row).value_or(-1));
        }
        return tags;
    }
    [[nodiscard]] std::vector<std::int32_t> projectRows() const
    {
        std::vector<std::int32_t> ids;
        for (const auto& row : window->project().rows()) {
            ids.push_back(row.uniqueID);
        }
        return ids;
    }

    static QImage filled(QSize size, QColor color)
    {
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(color);
        return picture;
    }

    static inline const QColor kThumbnail { 200, 30, 30 };
    static inline const QColor kPreview { 30, 60, 200 };

    RecordingUi ui;
    TempDir dir;
    std::unique_ptr<wndMain> window;
};
