// Writes an options file that makes the program send at the given speeds, with its main window at a
// known place, for a benchmark that starts the real program (which reads "vntlw.def" in its working
// folder first). Prints the timing model's gap after each element ("element gap: 41") and the pause
// between characters on top of it ("character gap: 484"), in milliseconds.
//
//   write_options --code 13 --char 25 --out vntlw.def [--left 40 --top 40]

#include "ToolOptions.h"

#include "options/OptionsFile.h"

#include <cstdio>
#include <optional>
#include <string>

int main(int argc, char** argv)
{
    int codeSpeed = 0;
    int charSpeed = 0;
    int left = 40;
    int top = 40;
    std::string out;
    const std::optional<engine::CodeAttributes> attributes =
        bench::ParseOptions(argc, argv,
                            {{"--code", &codeSpeed},
                             {"--char", &charSpeed},
                             {"--left", &left},
                             {"--top", &top},
                             {"--out", &out}})
            ? bench::AttributesForSpeeds(codeSpeed, charSpeed)
            : std::nullopt;
    if (!attributes || out.empty()) {
        std::fprintf(stderr, "usage: %s --code WPM --char WPM --out FILE [--left X --top Y]\n", argv[0]);
        return 2;
    }
    options::OptionsState state;
    state.attributes = *attributes;
    state.windows.mainLeft = left;
    state.windows.mainTop = top;
    const documents::WriteResult written = options::WriteOptionsFile(out, state);
    if (!written.ok) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("element gap: %d\n", static_cast<int>(attributes->PauseAfterDotsDashes));
    std::printf("character gap: %d\n", static_cast<int>(attributes->PauseBetweenCharacters));
    return 0;
}
