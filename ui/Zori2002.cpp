// The program module: creates the one window and runs its message loop. The working folder
// is the current folder: every file the program reads and writes lives there.
#include "ui/ErrorReport.h"
#include "ui/Session.h"
#include "ui/UnitZori2.h"

int main(int argc, char** argv) {
    zori::ui::ZoriApplication app(argc, argv);
    zori::ui::Session session(".");
    zori::ui::TZori2 Zori2(session);
    Zori2.show();
    return app.exec();
}
