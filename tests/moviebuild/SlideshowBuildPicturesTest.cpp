/*
 * Exercises a pool that lends out pixel buffers of one size as QImages and takes each back when
 * the last QImage sharing it is gone. The second constructor argument limits how many idle buffers
 * are kept for a later take(). Reuse is told from a new allocation by comparing pixel addresses
 * and by buffersMade().
 */
#include "moviebuild/SlideshowBuildPictures.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

namespace {

const QSize kSize(64, 36);

TEST(SlideshowBuildPicturesTest, APictureLetGoLendsItsBufferToTheNext)
{
    SlideshowBuildPictures pictures(kSize, 2);
    const uchar* first = nullptr;
    {
        QImage picture = pictures.take(QImage::Format_ARGB32);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), kSize);
        EXPECT_EQ(picture.format(), QImage::Format_ARGB32);
        picture.fill(Qt::red); // writing in place keeps the pool's buffer
        first = picture.constBits();
    }
    // Both formats use 4 bytes a pixel, so the 64 x 36 picture needs 9216 bytes either way and one
    // buffer can serve both.
    const QImage again = pictures.take(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(again.constBits(), first);
    EXPECT_EQ(again.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(pictures.buffersMade(), 1U);
}

TEST(SlideshowBuildPicturesTest, ABufferComesBackOnlyWhenItsLastCopyGoes)
{
    SlideshowBuildPictures pictures(kSize, 2);
    std::optional<QImage> picture = pictures.take(QImage::Format_RGB32);
    // Copying a QImage shares its pixels, so the buffer stays lent out after the reset below.
    const QImage copy = *picture;
    picture.reset();
    const QImage other = pictures.take(QImage::Format_RGB32);
    EXPECT_NE(other.constBits(), copy.constBits());
    EXPECT_EQ(pictures.buffersMade(), 2U);
}

TEST(SlideshowBuildPicturesTest, KeepsNoMoreIdleBuffersThanAsked)
{
    SlideshowBuildPictures pictures(kSize, 1);
    {
        std::vector<QImage> held;
        for (int i = 0; i < 4; ++i) {
            held.push_back(pictures.take(QImage::Format_ARGB32));
        }
        EXPECT_EQ(pictures.buffersMade(), 4U);
    }
    // The count falls from 4 to 1, so it covers buffers still in existence: one stays idle and
    // three are freed.
    EXPECT_EQ(pictures.buffersMade(), 1U);
}

TEST(SlideshowBuildPicturesTest, GivesNoPictureItCannotHold)
{
    SlideshowBuildPictures pictures(kSize, 1);
    EXPECT_TRUE(pictures.take(QImage::Format_RGB888).isNull());
    EXPECT_TRUE(pictures.take(QImage::Format_Grayscale8).isNull());
    SlideshowBuildPictures empty(QSize(0, 10), 1);
    EXPECT_TRUE(empty.take(QImage::Format_ARGB32).isNull());
    EXPECT_EQ(empty.buffersMade(), 0U);
}

TEST(SlideshowBuildPicturesTest, PicturesOutliveThePoolAndGoOnAnyThread)
{
    std::vector<QImage> kept;
    {
        SlideshowBuildPictures pictures(kSize, 2);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&pictures] {
                for (int i = 0; i < 200; ++i) {
                    QImage picture = pictures.take(QImage::Format_ARGB32);
                    picture.fill(Qt::blue);
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        // Each thread holds one picture at a time, so four buffers are enough for all 800 takes.
        EXPECT_LE(pictures.buffersMade(), 4U);
        kept.push_back(pictures.take(QImage::Format_ARGB32));
    }
    // The pool is already destroyed here, so this write works only if the picture keeps its buffer
    // alive by itself.
    kept.front().fill(Qt::green);
    EXPECT_EQ(kept.front().pixel(5, 5), qRgb(0, 255, 0));
}

} // namespace
