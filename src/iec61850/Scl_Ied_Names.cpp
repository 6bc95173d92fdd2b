#include "IEC_Model.h"
#include "Scl_Decoder.h"

QStringList List_IED_Names(const QString& FileName)
{
    TScl_File file;
    if (!file.Load(FileName))
        return {};
    return file.IED_Names();
}
