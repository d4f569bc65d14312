/*
 * Helpers for testing controls that paint themselves: one gives the shared pictures known flat
 * colours, the other shows a single control, sends it mouse events and reads back its pixels. A
 * test keeps the pictures object alive while it paints, then compares a pixel with the named
 * colours to learn which picture or line was drawn there.
 */
#pragma once

#include "foundation/GlobalImages.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMouseEvent>
#include <QPair>
#include <QWidget>

#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <memory>

// Gives the utility buttons' shared pictures plain colours while it lives, so that a
// test can tell from one pixel which picture was drawn, and puts the loaded ones back.
class SolidUtilityPictures {
public:
    static constexpr int kPictureWidth = 32;
    static constexpr int kPictureHeight = 22;
    static constexpr int kTileWidth = 8;
    static constexpr int kBarHeight = 24;

    static inline const QColor kNormal { 200, 30, 30 };
    static inline const QColor kPressed { 30, 200, 30 };
    static inline const QColor kDisabled { 30, 30, 200 };
    static inline const QColor kTile { 255, 255, 255 };
    static inline const QColor kTilePressed { 255, 255, 160 };
    static inline const QColor kPopup { 250, 120, 0 };
    static inline const QColor kPopupPressed { 120, 0, 250 };

    SolidUtilityPictures()
    {
        using namespace GlobalImages;
        // Normal, pressed and disabled pictures each get their own colour, shared by the add,
        // remove and action buttons: a pixel tells the state, not the button.
        for (QImage* image :
            { &pBorderlessAddImage, &pBorderlessRemoveImage, &pBorderlessActionImage }) {
            set(*image, kNormal, kPictureWidth);
        }
        for (QImage* image :
            { &pBorderlessAddPressed, &pBorderlessRemovePressed, &pBorderlessActionPressed }) {
            set(*image, kPressed, kPictureWidth);
        }
        for (QImage* image : { &pBorderlessAddImageDisabled, &pBorderlessRemoveImageDisabled,
                 &pBorderlessActionImageDisabled }) {
            set(*image, kDisabled, kPictureWidth);
        }
        // Tiles as high as the bars, so that the bars show nothing but tile, caption and
        // lines.
        set(pBorderlessRepeat, kTile, kTileWidth, kBarHeight);
        set(pBorderlessRepeatPressed, kTilePressed, kTileWidth, kBarHeight);
        set(pCustomPopup, kPopup, 18);
        set(pCustomPopupPressed, kPopupPressed, 18);
    }
    ~SolidUtilityPictures()
    {
        // Writes the kept images back through their saved addresses, which point at globals and so
        // stay valid.
        for (auto& [image, previous] : saved_) {
            *image = previous;
        }
    }
    // A copy would put the pictures back a second time, possibly while another object still relies
    // on its colours.
    SolidUtilityPictures(const SolidUtilityPictures&) = delete;
    SolidUtilityPictures& operator=(const SolidUtilityPictures&) = delete;

private:
    // The old image is saved before it is replaced; the other way round, the destructor would
    // restore the flat colour.
    void set(QImage& image, const QColor& colour, int width, int height = kPictureHeight)
    {
        saved_.append({ &image, image });
        image = QImage(width, height, QImage::Format_ARGB32);
        image.fill(colour);
    }

    QList<QPair<QImage*, QImage>> saved_;
};

// A shown top-level window holding one drawn control at (0, 0).
template <typename Control> struct ShownControl {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Needs the window as its parent, so it is declared after it. The window owns the control and
    // deletes it.
    Control* control = new Control(window.get());

    explicit ShownControl(QSize size)
    {
        control->setGeometry(QRect(QPoint(0, 0), size));
        window->resize(size + QSize(40, 40));
        window->show();
    }

    void activate()
    {
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(waitFor([this] { return window->isActiveWindow(); }));
    }

    // A second window takes the activation away.
    void deactivate()
    {
        // Kept as a member so that the second window stays open, and active, after this method
        // returns.
        other = std::make_unique<QWidget>();
        other->show();
        other->activateWindow();
        QApplication::setActiveWindow(other.get());
        ASSERT_TRUE(waitFor([this] { return !window->isActiveWindow(); }));
    }

    [[nodiscard]] QImage paint() const { return control->grab().toImage(); }

    // Renders the whole control anew for every pixel asked for, so the answer reflects its present
    // state.
    [[nodiscard]] QColor at(int x, int y) const { return paint().pixelColor(x, y).toRgb(); }

    void mouse(QEvent::Type type, QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        // Qt reports no changed button for a move, but still lists the ones held down. A move with
        // the default button is therefore a drag with the left button, and a release leaves none
        // held.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(point), control->mapToGlobal(QPointF(point)),
            type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        // Goes straight to the control and is handled before the call returns, so a test can check
        // the result at once.
        QApplication::sendEvent(control, &event);
    }

    std::unique_ptr<QWidget> other;
};

// inline lets several test files include this header and still share one definition of each
// colour.
inline const QColor kLightLine { 184, 184, 184 };
inline const QColor kDarkLine { 120, 120, 120 };
