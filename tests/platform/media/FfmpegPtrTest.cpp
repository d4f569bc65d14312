#include "platform/media/FfmpegPtr.h"

#include <gtest/gtest.h>

TEST(FfmpegPtr, ErrorTextNamesTheError)
{
    EXPECT_FALSE(media::errorText(AVERROR(ENOENT)).empty());
    EXPECT_NE(media::errorText(AVERROR_EOF), media::errorText(AVERROR(ENOENT)));
}

// A frame's and a packet's buffers are let go with their handles: a reference taken
// beside them is the only one left afterwards.
TEST(FfmpegPtr, AFramesAndAPacketsBuffersGoWithTheirHandles)
{
    auto frame = media::makeFrame();
    ASSERT_NE(frame, nullptr);
    frame->width = 4;
    frame->height = 2;
    frame->format = AV_PIX_FMT_RGBA;
    ASSERT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    AVBufferRef* frameBuffer = av_buffer_ref(frame->buf[0]);
    ASSERT_NE(frameBuffer, nullptr);
    EXPECT_EQ(av_buffer_get_ref_count(frameBuffer), 2);
    frame.reset();
    EXPECT_EQ(av_buffer_get_ref_count(frameBuffer), 1);
    av_buffer_unref(&frameBuffer);

    auto packet = media::makePacket();
    ASSERT_NE(packet, nullptr);
    ASSERT_EQ(av_new_packet(packet.get(), 64), 0);
    AVBufferRef* packetBuffer = av_buffer_ref(packet->buf);
    ASSERT_NE(packetBuffer, nullptr);
    packet.reset();
    EXPECT_EQ(av_buffer_get_ref_count(packetBuffer), 1);
    av_buffer_unref(&packetBuffer);
}
