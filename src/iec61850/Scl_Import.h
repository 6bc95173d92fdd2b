#pragma once

#include "IEC_Access.h"

#include <QString>
#include <QStringList>
#include <functional>

// Adding an SCL file to the configuration: the file is copied into the
// project's catalogue folder, parsed from there once, the IED chosen when it
// holds several, decoded, and appended to the SCL file list.

enum class TScl_Overwrite { Yes, No, Cancel };

struct TScl_Import_Hooks
{
    // The catalogue already holds a file of that name: copy over it (Yes),
    // use the catalogue's copy (No) or stop (Cancel). Unset: Cancel.
    std::function<TScl_Overwrite()> Ask_Overwrite;
    // The file holds more than one IED: returns the position in names of
    // the IED to add, or -1 to stop. preselect is the one to offer first.
    // Unset: preselect.
    std::function<int(const QStringList& names, int preselect)> Choose_IED;
};

struct TScl_Import_Result
{
    enum class TStatus {
        Added,     // Device is the position of the new entry
        Cancelled, // the user stopped; nothing added (a new copy stays, a replaced one is put back)
        Failed,    // nothing added; Message names the file and the reason
    };
    TStatus Status = TStatus::Cancelled;
    QString Message;
    int Device = -1;
};

// Imports source into catalogue_dir (created with its parents when missing)
// and appends the chosen IED to config.List_IEC_Dev. The IED offered first
// is the file's first, or, when the list already holds IEDs of a file of the
// same name, the first of its IEDs not in the list yet. A copy that fails
// (source unreadable, catalogue not writable), a file that is not
// well-formed, and one without an IED or without DataTypeTemplates give
// Failed. When the catalogue already held the file and the user chose to
// replace it, the old copy comes back unless a device is added: devices
// listed before may have been made from it. Never throws but std::bad_alloc.
TScl_Import_Result Import_Scl_File(TIEC_Access_Config& config, const QString& catalogue_dir, const QString& source,
                                   const TScl_Import_Hooks& hooks);
