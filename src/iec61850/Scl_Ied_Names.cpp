/*
 * Two entry points: listing an SCL file's IED names, and decoding one IED into a returned device.
 */
#include "Scl_Decoder.h"

QStringList List_IED_Names(const QString& FileName)
{
    TScl_File file;
    if (!file.Load(FileName))
        return {};
    return file.IED_Names();
}

TIEC_Device Decode_IEC_Device(const QString& FileName_icd, const QString& IED_Name)
{
    TIEC_Device device;
    TScl_Decoder::Decode_File(device, FileName_icd, IED_Name);
    return device;
}
