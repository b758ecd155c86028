// The carve into a CANVAS image against the same carve into a DATA image, as
// Main makes them: each repetition makes an 800 x 600 ImageExtended of the
// kind (with its fill) and carves it from (1, 1), the two kinds alternating
// which goes first. On a web page a CANVAS image also has a canvas element,
// its src; in a browser the first src read (the element made and the pixels
// copied in) and a read after one more pixel was written (one copy of all
// pixels) are timed too. Under node there is no document, so no element.
//
//   carve_kinds [repetitions=31] [width=800] [height=600]
//
// Prints one line per figure: "carve_kinds: <where> <what> <n> runs:
// min=<ms> median=<ms> max=<ms>", and exits 1 if the two kinds ever differ
// in a byte after the same carve.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "maze/Carving.h"
#include "maze/ImageExtended.h"
#include "maze/RandomSource.h"

namespace {

struct Times {
    std::string what;
    std::vector<double> ms;

    void print(const char* where) {
        if (ms.empty()) return;
        std::sort(ms.begin(), ms.end());
        const std::size_t n = ms.size();
        const double median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
        std::printf("carve_kinds: %s %s %zu runs: min=%.3f median=%.3f max=%.3f\n", where, what.c_str(), n, ms.front(),
                    median, ms.back());
    }
};

std::unique_ptr<ImageExtended> carved(ImageType kind, int width, int height, double& ms) {
    const double start = emscripten_get_now();
    auto image = std::make_unique<ImageExtended>(nullptr, 0, 0, width, height, std::nullopt, kind);
    image->carveLabyrinthIter(1, 1);
    ms = emscripten_get_now() - start;
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const int width = argc > 2 ? std::atoi(argv[2]) : 800;
    const int height = argc > 3 ? std::atoi(argv[3]) : 600;
    const bool page = EM_ASM_INT({ return typeof document === "object" ? 1 : 0; }) != 0;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    Times data{"DATA " + size + " make+carve", {}};
    Times canvas{"CANVAS " + size + " make+carve", {}};
    Times firstSrc{"CANVAS " + size + " first src (element made, pixels copied)", {}};
    Times writtenSrc{"CANVAS " + size + " src after a write (pixels copied)", {}};

    for (int i = 0; i < repetitions; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool canvasTurn = (i + k) % 2 == 1;
            double ms = 0;
            auto image = carved(canvasTurn ? ImageType::CANVAS : ImageType::DATA, width, height, ms);
            (canvasTurn ? canvas : data).ms.push_back(ms);
            if (canvasTurn && page) {
                double start = emscripten_get_now();
                if (image->get_src() == nullptr) return 1;
                firstSrc.ms.push_back(emscripten_get_now() - start);
                image->setPixel32(0, 0, ImageExtended::FG_COLOR);
                start = emscripten_get_now();
                image->get_src();
                writtenSrc.ms.push_back(emscripten_get_now() - start);
            }
        }
    }

    // The same numbers give the same bytes in both kinds.
    for (int seed = 1; seed <= 3; ++seed) {
        ImageExtended a(nullptr, 0, 0, width, height, std::nullopt, ImageType::DATA);
        ImageExtended b(nullptr, 0, 0, width, height, std::nullopt, ImageType::CANVAS);
        RandomSource sa{Lcg64(static_cast<std::uint64_t>(seed))};
        RandomSource sb{Lcg64(static_cast<std::uint64_t>(seed))};
        carving::carve<carving::Form::ITER>(a, 1, 1, sa);
        carving::carve<carving::Form::ITER>(b, 1, 1, sb);
        if (std::memcmp(a.get_data()->bytes(), b.get_data()->bytes(), static_cast<std::size_t>(a.get_data()->length)) != 0) {
            std::fprintf(stderr, "carve_kinds: the kinds differ after the same carve (seed %d)\n", seed);
            return 1;
        }
    }
    const char* where = page ? "browser" : "node";
    data.print(where);
    canvas.print(where);
    firstSrc.print(where);
    writtenSrc.print(where);
    return 0;
}
