#include "App_State.h"
#include "UTessitoreFirmWare.h"

#include <QApplication>
#include <QFont>
#include <QNetworkProxyFactory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Verdana where it exists; DejaVu Sans has the same wide metrics, so
    // the fixed layouts do not clip on machines without Verdana.
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(8);
    QApplication::setFont(font);
    // Commissioning laptops often reach the web only through the company's
    // proxy: every request of the program follows the system's settings.
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    TApp_State state;
    state.Dir_Program = QCoreApplication::applicationDirPath();
    TFTessitoreFirmWare FTessitoreFirmWare(state);
    FTessitoreFirmWare.show();
    return app.exec();
}
