#pragma once

#include "App_State.h"
#include "EDE_Export.h"

#include <QFileDialog>

class QComboBox;
class QLabel;

// The save dialog of step 5: the two EDE layouts as its filters, and beside
// them the standard layout's version, enabled while that filter is chosen.
// Qt's own dialog rather than the platform's, which could not hold the
// version choice. It asks no overwrite question and adds no extension: the
// caller applies EDE_File_Name and asks for every file the export replaces.
// The two controls of the version are private; tests find them by their
// object names.
class TFBACnet_EDE_File : public QFileDialog
{
public:
    // Starts in Dir_Project with the stated layout's filter and the state's
    // EDE_Layout_Version; texts from the state's text table.
    TFBACnet_EDE_File(const TApp_State& state, QWidget* parent = nullptr);

    TEDE_Layout Layout() const;
    QString Layout_Version() const;
    // The name as chosen (empty when none), before EDE_File_Name.
    QString Chosen_File() const;

private:
    void Filter_Selected(const QString& filter);

    QLabel* L_Layout_Version = nullptr;
    QComboBox* CB_Layout_Version = nullptr;
};
