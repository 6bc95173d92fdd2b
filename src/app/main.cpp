#include "App_State.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TApp_State state;
    QMessageBox::information(nullptr, QStringLiteral("Tessitor"), QStringLiteral("The main window is not available yet."));
    return 1;
}
