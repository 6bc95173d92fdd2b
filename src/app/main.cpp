#include "App_State.h"
#include "UStyle.h"
#include "UTessitoreFirmWare.h"

#include <QApplication>
#include <QNetworkProxyFactory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setFont(Style::Program_Font());
    // Commissioning laptops often reach the web only through the company's
    // proxy: every request of the program follows the system's settings.
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    TApp_State state;
    state.Dir_Program = QCoreApplication::applicationDirPath();
    TFTessitoreFirmWare FTessitoreFirmWare(state);
    FTessitoreFirmWare.show();
    return app.exec();
}
