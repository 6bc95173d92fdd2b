/*
 * A save dialog for the EDE export, built on Qt's own file dialog so that a layout version choice
 * can sit in an extra grid row under the file type. The selected name filter decides the layout.
 * Filter_Selected enables the version label and list only while the standard filter is chosen.
 * Layout reads the same filter again once the dialog has closed. The caller then takes Layout,
 * Layout_Version and Chosen_File together, after exec returns.
 */
#include "UBACnet_EDE_File.h"

#include "Window_Texts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

TFBACnet_EDE_File::TFBACnet_EDE_File(const TApp_State& state, QWidget* parent) : QFileDialog(parent)
{
    setObjectName(QStringLiteral("SD1"));
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(state.Text(Main_Texts.EDE_File));
    setDirectory(state.Dir_Project);
    setNameFilters({QString::fromLatin1(EDE_Filter_Stated), QString::fromLatin1(EDE_Filter_Standard)});
    selectNameFilter(QString::fromLatin1(EDE_Filter_Stated));

    L_Layout_Version = new QLabel(state.Text(Text_EDE_Layout_Version), this);
    L_Layout_Version->setObjectName(QStringLiteral("L_Layout_Version"));
    CB_Layout_Version = new QComboBox(this);
    CB_Layout_Version->setObjectName(QStringLiteral("CB_Layout_Version"));
    CB_Layout_Version->addItems(EDE_Layout_Versions());
    // indexOf gives -1 when the state's version is not in the list; the max turns that into the
    // first entry, so the list never starts with nothing selected.
    CB_Layout_Version->setCurrentIndex(std::max<qsizetype>(0, EDE_Layout_Versions().indexOf(state.EDE_Layout_Version)));
    CB_Layout_Version->setAccessibleName(L_Layout_Version->text());
    CB_Layout_Version->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    L_Layout_Version->setBuddy(CB_Layout_Version);
    // Qt's dialog lays its controls out in a grid: the choice goes in a row
    // of its own under the file type.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(L_Layout_Version, row, 0);
        grid->addWidget(CB_Layout_Version, row, 1, Qt::AlignLeft);
    }
    // The connection is made after selectNameFilter above, so the enabled state for the starting
    // filter is set by the direct call below rather than by the signal.
    connect(this, &QFileDialog::filterSelected, this, &TFBACnet_EDE_File::Filter_Selected);
    Filter_Selected(selectedNameFilter());
}

void TFBACnet_EDE_File::Filter_Selected(const QString& filter)
{
    const bool standard = filter == QLatin1String(EDE_Filter_Standard);
    L_Layout_Version->setEnabled(standard);
    CB_Layout_Version->setEnabled(standard);
}

TEDE_Layout TFBACnet_EDE_File::Layout() const
{
    return selectedNameFilter() == QLatin1String(EDE_Filter_Standard) ? TEDE_Layout::Standard : TEDE_Layout::Stated;
}

QString TFBACnet_EDE_File::Layout_Version() const
{
    return CB_Layout_Version->currentText();
}

QString TFBACnet_EDE_File::Chosen_File() const
{
    return selectedFiles().value(0);
}
