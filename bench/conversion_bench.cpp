// Times converting one 1920 x 1080 RGB32 picture to 8-bit 4:2:0 on one thread: our direct
// conversion against swscale set up as the picture converter sets it up for the pictures
// it does not convert directly, in video and in full range. Prints the median and the
// fastest of many pictures, in wall and processor milliseconds, and whether the planes
// are equal.
#include "platform/media/FfmpegPtr.h"
#include "platform/media/Yuv420Conversion.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

using namespace media;

// Both sides must stay even, because each chroma plane is half as wide and half as high: 960 x 540
// here, which is the kWidth * kHeight / 4 bytes that Planes reserves.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPictures = 200;
// One RGB32 picture takes 1920 * 1080 * 4 bytes, about 8.3 MB, so eight take about 66 MB before
// the planes are counted.
constexpr int kCycledPictures = 8;

// The output of one conversion, with no padding between rows, so the strides passed along are
// exactly kWidth and kWidth / 2. Padding would bring bytes that no converter writes into the
// comparison.
struct Planes {
    std::vector<std::uint8_t> luma = std::vector<std::uint8_t>(std::size_t(kWidth) * kHeight);
    std::vector<std::uint8_t> blue = std::vector<std::uint8_t>(std::size_t(kWidth) * kHeight / 4);
    std::vector<std::uint8_t> red = std::vector<std::uint8_t>(std::size_t(kWidth) * kHeight / 4);

    bool operator==(const Planes&) const = default;
};

// The same seed gives the same picture. Smooth ramps carry noise from the top bits of a linear
// congruential generator, whose low bits repeat too soon: 0 to 7 is added to red, 0 to 15 to green
// and nothing to blue. At x = 100 red lies between 12 and 19. Green passes 255 near the bottom and
// wraps, which adds some hard edges.
QImage photoLikePicture(int seed)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    quint32 state = quint32(seed);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = qRgb(
                (x / 8 + (state >> 29)) & 255, (y / 4 + (state >> 28)) & 255, ((x ^ y) / 16) & 255);
        }
    }
    return image;
}

// Counts only the calling thread, so work that a converter handed to other threads would be
// missing from the figure.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

using Clock = std::chrono::steady_clock;

struct Timing {
    double medianWallMs = 0;
    double fastestWallMs = 0;
    double medianCpuMs = 0;
};

// Other programs share the machine: each picture is timed alone, and the median and the
// fastest are reported rather than a mean that one stall can spoil.
template <typename Work> Timing timePictures(Work&& work)
{
    // One untimed call first, so that first-use costs such as touching new memory stay out of the
    // samples. It also moves a cycling caller on by one picture.
    work();
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int k = 0; k < kPictures; ++k) {
        const double cpuStart = threadCpuMs();
        const auto start = Clock::now();
        work();
        wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        cpu.push_back(threadCpuMs() - cpuStart);
    }
    // The two lists are sorted separately, so the median wall and median processor times may
    // belong to different pictures. With 200 samples, index 100 is the upper of the two middle
    // values.
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return { wall[wall.size() / 2], wall.front(), cpu[cpu.size() / 2] };
}

SwsContextPtr swscaleFor(bool fullRange)
{
    SwsContextPtr scaler(sws_alloc_context());
    SwsContext* context = scaler.get();
    // The options must be in place before sws_init_context, which builds the scaler from them. The
    // chain stops at the first refusal, and the caller then gets a null pointer.
    const bool configured = context != nullptr && av_opt_set_int(context, "srcw", kWidth, 0) >= 0
        && av_opt_set_int(context, "srch", kHeight, 0) >= 0
        && av_opt_set_int(context, "src_format", AV_PIX_FMT_RGB32, 0) >= 0
        && av_opt_set_int(context, "dstw", kWidth, 0) >= 0
        && av_opt_set_int(context, "dsth", kHeight, 0) >= 0
        && av_opt_set_int(context, "dst_format", AV_PIX_FMT_YUV420P, 0) >= 0
        && av_opt_set_int(
               context, "sws_flags", SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, 0)
            >= 0
        && av_opt_set_int(context, "threads", 1, 0) >= 0
        && sws_init_context(context, nullptr, nullptr) >= 0;
    if (!configured) {
        return nullptr;
    }
    // Source and destination share the BT.601 coefficients. The RGB side is marked as full range
    // and only the output range varies; 0, 1 << 16 and 1 << 16 are neutral brightness, contrast
    // and saturation in 16.16 fixed point.
    const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
    sws_setColorspaceDetails(
        context, coefficients, 1, coefficients, fullRange ? 1 : 0, 0, 1 << 16, 1 << 16);
    return scaler;
}

void print(const char* name, const Timing& timing)
{
    std::printf("%-28s %7.3f ms wall (fastest %7.3f)  %7.3f ms cpu per picture\n", name,
        timing.medianWallMs, timing.fastestWallMs, timing.medianCpuMs);
}

} // namespace

int main()
{
    // Pictures that together exceed the processor's caches, as the pictures of a build
    // do; "in cache" converts the first one again and again.
    std::vector<QImage> pictures;
    for (int seed = 1; seed <= kCycledPictures; ++seed) {
        pictures.push_back(photoLikePicture(seed));
    }
    std::printf(
        "RGB32 -> 4:2:0, %d x %d, one thread, %d pictures each\n", kWidth, kHeight, kPictures);
    for (const bool fullRange : { false, true }) {
        for (const bool cycled : { false, true }) {
            // One set of planes per picture, so the check at the end covers each picture converted
            // and not just the last. The size also sets the cycle length for nextPicture.
            std::vector<Planes> ours(cycled ? kCycledPictures : 1);
            std::vector<Planes> theirs(ours.size());
            int next = 0;
            const auto nextPicture = [&] {
                const int k = next;
                next = (next + 1) % int(ours.size());
                return k;
            };

            const Yuv420Conversion conversion(fullRange);
            const Timing direct = timePictures([&] {
                const int k = nextPicture();
                const QImage& picture = pictures[std::size_t(k)];
                Planes& out = ours[std::size_t(k)];
                const Rgb32Pixels pixels { picture.constBits(), picture.bytesPerLine(), kWidth,
                    kHeight };
                const Yuv420Planes target { out.luma.data(), kWidth, out.blue.data(), kWidth / 2,
                    out.red.data(), kWidth / 2 };
                // The range ends at 540, the number of chroma rows, although the picture has 1080
                // lines.
                conversion.convertRows(pixels, target, 0, kHeight / 2);
            });

            const SwsContextPtr scaler = swscaleFor(fullRange);
            if (!scaler) {
                std::printf("swscale could not be set up\n");
                return 1;
            }
            // Starts swscale on the same picture as the direct conversion, so both walk through
            // memory in the same order.
            next = 0;
            const Timing swscale = timePictures([&] {
                const int k = nextPicture();
                const QImage& picture = pictures[std::size_t(k)];
                Planes& out = theirs[std::size_t(k)];
                // RGB32 is packed into a single plane, so the other three source entries stay
                // empty.
                const std::uint8_t* source[4] = { picture.constBits(), nullptr, nullptr, nullptr };
                const int sourceStrides[4] = { int(picture.bytesPerLine()), 0, 0, 0 };
                std::uint8_t* planes[4]
                    = { out.luma.data(), out.blue.data(), out.red.data(), nullptr };
                const int strides[4] = { kWidth, kWidth / 2, kWidth / 2, 0 };
                sws_scale(scaler.get(), source, sourceStrides, 0, kHeight, planes, strides);
            });

            // The comparison is byte for byte, so a single sample that is off by one already
            // prints DIFFER.
            std::printf("%s range, %s (planes %s)\n", fullRange ? "full" : "video",
                cycled ? "pictures cycled through memory" : "one picture in cache",
                ours == theirs ? "equal" : "DIFFER");
            print("  direct conversion", direct);
            print("  swscale", swscale);
        }
    }
    return 0;
}
