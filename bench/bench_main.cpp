// The game's benchmarks. Without arguments (or with Google Benchmark's own
// flags) it times every scene; with `--drive KIND FRAMES` it only runs that
// many frames of one scene, for counting instructions under callgrind, where
// only navroBenchFrames is collected.
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "data/data.h"
#include "gfx/gfx.h"
#include "platform/platform_local.h"
#include "scene.h"

// The largest level of the shipped pack (level 32), whose longest train is
// the heaviest frame a player meets.
constexpr int32_t HEAVIEST_LEVEL_INDEX = 31;
// The real-play scene's train: 62 wagons and the two cars it starts with.
constexpr int32_t REAL_PLAY_ELEMENTS = 64;
// The in-game tune, decoded whole by the "ogg" scene.
const char GAME_TUNE[] = "Sounds/jeu1.ogg";

#ifndef NAVRO_GAMEDATA_DIR
#define NAVRO_GAMEDATA_DIR "build/gamedata/"
#endif

namespace {

const char* dataDir() {
    const char* fromEnvironment = std::getenv("NAVRO_BENCH_DATA");
    return fromEnvironment != nullptr ? fromEnvironment : NAVRO_GAMEDATA_DIR;
}

void openWithData() {
    static bool loaded = false;
    openHeadlessGame(dataDir());
    if (!loaded) {
        if (!loadGameData()) {
            std::fprintf(stderr, "bench: the data in %s did not load\n", dataDir());
            std::exit(1);
        }
        loaded = true;
    }
}

void BM_PresentFrame(benchmark::State& state) {
    openWithData();
    drawLists[1].reset(SPRITE_MENU_CANVAS);
    for (auto _ : state) {
        presentFrame();
    }
}
BENCHMARK(BM_PresentFrame);

// The real main menu; each empty poll of its queue is one frame.
void BM_MenuFrame(benchmark::State& state) {
    openWithData();
    runMenuFrames([&state] { return state.KeepRunning(); });
}
BENCHMARK(BM_MenuFrame);

void BM_PlayFrame(benchmark::State& state) {
    openWithData();
    setUpPlayScene(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        playFrame();
    }
}
BENCHMARK(BM_PlayFrame)->Arg(2)->Arg(64)->Arg(254);

// The first shipped level, as a player meets it.
void BM_PlayFrameFirstLevel(benchmark::State& state) {
    openWithData();
    setUpShippedLevelScene(0);
    for (auto _ : state) {
        playFrame();
    }
}
BENCHMARK(BM_PlayFrameFirstLevel);

void BM_LoadGraphics(benchmark::State& state) {
    openWithData();
    for (auto _ : state) {
        if (!loadGraphics()) {
            state.SkipWithError("loadGraphics failed");
            break;
        }
    }
}
BENCHMARK(BM_LoadGraphics)->Unit(benchmark::kMillisecond);

void BM_LoadLevels(benchmark::State& state) {
    openWithData();
    for (auto _ : state) {
        if (!loadLevels(levelPack)) {
            state.SkipWithError("loadLevels failed");
            break;
        }
    }
}
BENCHMARK(BM_LoadLevels)->Unit(benchmark::kMicrosecond);

// The game's first tune decoded whole, as the mixer decodes it while it
// plays; gives its length in seconds of sound.
double decodeGameTune() {
    const std::string path = std::string(dataDir()) + GAME_TUNE;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        std::fprintf(stderr, "bench: %s: %s\n", path.c_str(), Mix_GetError());
        std::exit(1);
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const int bytesPerSample = (format & 0xFF) / 8;
    const double seconds = static_cast<double>(chunk->alen) / (frequency * channels * bytesPerSample);
    Mix_FreeChunk(chunk);
    return seconds;
}

void openAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 || Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) < 0) {
        std::fprintf(stderr, "bench: no audio: %s\n", SDL_GetError());
        std::exit(1);
    }
}

}  // namespace

// The only function callgrind collects in drive mode: exactly `frames`
// frames of one scene, its set-up done before.
extern "C" __attribute__((noinline)) void navroBenchFrames(const char* kind, int frames) {
    if (std::strcmp(kind, "menu") == 0) {
        int left = frames;
        runMenuFrames([&left] { return left-- > 0; });
        return;
    }
    if (std::strcmp(kind, "menu_still") == 0) {
        int left = frames;
        runStillMenuFrames([&left] { return left-- > 0; });
        return;
    }
    if (std::strcmp(kind, "present") == 0) {
        for (int i = 0; i < frames; ++i) {
            presentFrame();
        }
        return;
    }
    if (std::strcmp(kind, "stretch") == 0) {
        for (int i = 0; i < frames; ++i) {
            shrinkToDisplay(LogicalScreen, VideoSurface);
        }
        return;
    }
    if (std::strcmp(kind, "flip") == 0) {
        for (int i = 0; i < frames; ++i) {
            SDL_Flip(VideoSurface);
        }
        return;
    }
    if (std::strcmp(kind, "ogg") == 0) {
        for (int i = 0; i < frames; ++i) {
            decodeGameTune();
        }
        return;
    }
    for (int i = 0; i < frames; ++i) {
        playFrame();
    }
}

static int drive(const std::string& kind, int frames) {
    openWithData();
    if (kind == "level32") {
        std::fprintf(stderr, "bench: level 32 with a train of %d elements\n",
                     static_cast<int>(setUpLongestTrainScene(HEAVIEST_LEVEL_INDEX)));
    } else if (kind == "level32_64") {
        // Real play on the largest level: its winning run's train, grown
        // to 64 elements: 62 wagons and the two cars every train starts with.
        setUpLongestTrainScene(HEAVIEST_LEVEL_INDEX);
        growTrain(REAL_PLAY_ELEMENTS);
        std::fprintf(stderr, "bench: level 32 with a train of %d elements\n",
                     static_cast<int>(REAL_PLAY_ELEMENTS));
    } else if (kind == "ogg") {
        openAudio();
        std::fprintf(stderr, "bench: the tune lasts %.2f s\n", decodeGameTune());
    } else if (kind.rfind("play", 0) == 0) {
        const int elements = std::atoi(kind.c_str() + 4);
        if (elements < 2) {
            std::fprintf(stderr, "bench: unknown scene %s\n", kind.c_str());
            return 2;
        }
        setUpPlayScene(elements);
    } else if (kind == "present" || kind == "stretch" || kind == "flip") {
        drawLists[1].reset(SPRITE_MENU_CANVAS);
    } else if (kind != "menu" && kind != "menu_still") {
        std::fprintf(stderr, "bench: unknown scene %s\n", kind.c_str());
        return 2;
    }
    navroBenchFrames(kind.c_str(), frames);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--drive") == 0) {
        return drive(argv[2], std::atoi(argv[3]));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
