// Writes the wheel's glyph slot layout "arcxy600.dta" for the default "conf.rec", read from
// its readable table (data/settings/conf.tsv), so that the slots fit the default rings.
// Usage: gen_arcxy600 <conf.tsv> <output folder>
#include <cstdio>
#include <exception>
#include <sstream>
#include <string>

#include "aspects/ConfRecord.h"
#include "display/SlotLayout.h"
#include "engine/zfile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_arcxy600 <conf.tsv> <output folder>\n");
        return 2;
    }
    try {
        zori::ConfRecord conf;
        for (const std::string& line : zori::ReadTextLines(argv[1])) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream in(line);
            std::string word, value;
            if (!std::getline(in, word, '\t') || !std::getline(in, value)) continue;
            const int offset = zori::ConfWordOffset(word);
            if (offset < 0) continue;  // the header row and the default town
            conf.At(static_cast<std::size_t>(offset)) = std::stoi(value);
        }
        const zori::display::SlotLayout layout = zori::display::BuildSlotLayout(conf);
        zori::display::WriteSlotLayout(zori::JoinPath(argv[2], zori::display::kSlotLayoutFile), layout);
        std::printf("arcxy600.dta: %d, %d, %d slots\n", layout.sets[0].count, layout.sets[1].count,
                    layout.sets[2].count);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_arcxy600: %s\n", e.what());
        return 1;
    }
    return 0;
}
