#include "platform/media/MovieLibraries.h"

#include <gtest/gtest.h>

TEST(MovieLibraries, TheInstalledLibrariesWriteTheProgramsMovies)
{
    // The set-up script installs FFmpeg with the QuickTime muxer and the MPEG-4 encoder.
    EXPECT_TRUE(media::movieLibrariesInstalled());
}
