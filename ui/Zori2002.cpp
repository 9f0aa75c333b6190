// The program module: creates the one window and runs its message loop.
#include "ui/ErrorReport.h"
#include "ui/UnitZori2.h"

int main(int argc, char** argv) {
    zori::ui::ZoriApplication app(argc, argv);
    zori::ui::TZori2 Zori2;
    Zori2.show();
    return app.exec();
}
