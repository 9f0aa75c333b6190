#include "engine/galaxies.h"

#include <cmath>

#include "engine/zfile.h"

namespace zori {

void LoadGalaxyCatalogue(GalaxyCatalogue& c, const std::string& dir) {
    std::string gp = JoinPath(dir, "galaxy.dta"), np = JoinPath(dir, "galnames.dta");
    Bytes g = RecordFile(gp, kGalaxyRecordSize).read(0);
    Bytes n = RecordFile(np, kGalaxyNamesRecordSize).read(0);
    RecordReader gr(g, gp), nr(n, np);
    for (int i = 0; i < kGalaxyCount; ++i) {
        c.entries[i].ra = gr.ext();
        c.entries[i].dec = gr.ext();
        c.entries[i].mark = gr.ext();
        c.names[i] = nr.str(255);
    }
}

Ext UnpackMinutes(Ext packed) {
    Ext a = std::fabs(packed);
    Ext whole = std::floor(a);
    Ext v = whole + (a - whole) / 0.6L;
    return packed < 0 ? -v : v;
}

}  // namespace zori
