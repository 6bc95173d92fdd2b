#include "App_State.h"
#include "UStyle.h"
#include "UTessitoreFirmWare.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setFont(Style::Program_Font());

    TApp_State state;
    state.Dir_Program = QCoreApplication::applicationDirPath();
    TFTessitoreFirmWare FTessitoreFirmWare(state);
    FTessitoreFirmWare.show();
    return app.exec();
}
